#pragma once

// A file opened for writing through a small buffer, for the instance file writer.
//
// Output is collected in a 128-byte buffer and handed to the system each time the buffer fills
// and at Close; each step's result is checked and the first failure raises EInOutError. A short
// write is not a failure: the rest is handed over until all is taken or a call fails.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include <uflgen/generation/file_descriptor.h>

namespace uflgen {

class BufferedFile {
public:
    static constexpr std::size_t BufferSize = 128;

    // Creates the file, or truncates an existing one, for writing only (mode 0666 less the
    // umask). A target that is neither a regular file, a character device nor a FIFO fails.
    // The file is closed without reporting anything when Close was not reached.
    explicit BufferedFile(const std::filesystem::path& path);

    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    void Write(std::string_view text);
    // Hands over what is left in the buffer and closes the file.
    void Close();

private:
    void Flush();

    FileDescriptor file_;
    char buffer_[BufferSize];
    std::size_t used_ = 0;
};

}  // namespace uflgen
