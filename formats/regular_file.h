#pragma once

// The bytes of an instance file, read whole into one block of its size.

#include <filesystem>
#include <string>

namespace uflgen {

// Opens the file without waiting (a named pipe with no writer would block an open for reading)
// and refuses anything but a regular file at once, naming what it is: a pipe or a device may
// never end. Raises InstanceReadError for those, and std::system_error naming the file when it
// is a folder (EISDIR) or cannot be opened or read.
std::string ReadRegularFile(const std::filesystem::path& path);

}  // namespace uflgen
