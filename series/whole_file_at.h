#pragma once

// The whole-file writer on an open folder, which WriteWholeFile and OutputFolder share.

#include <filesystem>
#include <string>
#include <string_view>

#include <uflgen/series/whole_file.h>

namespace uflgen {

// Writes the file `name` of the folder open as the descriptor `folder` (O_PATH will do), as
// WriteWholeFile writes a file; a failure raises FileWriteError naming `path`.
void WriteWholeFileAt(int folder, const std::string& name, const std::filesystem::path& path,
                      std::string_view bytes, Replacement replacement, Temporaries temporaries);

}  // namespace uflgen
