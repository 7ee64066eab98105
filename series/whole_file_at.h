#pragma once

// The whole-file writer on an open folder, which WriteWholeFile and OutputFolder share.

#include <functional>
#include <string>
#include <string_view>

#include <uflgen/generation/file_descriptor.h>
#include <uflgen/series/whole_file.h>

namespace uflgen {

// Writes the bytes of a file into the temporary file open for writing; raises what
// FileDescriptor::WriteAll raises.
using FileContent = std::function<void(const FileDescriptor& file)>;

// Writes the file `name` of the folder open as the descriptor `folder` (O_PATH will do), as
// WriteWholeFile writes a file. A failure raises FileWriteError naming `name`, which the caller
// raises again with the path it knows the file by: the path is made only when it is needed.
// The content of exactly these bytes.
inline FileContent BytesContent(std::string_view bytes) {
    return [bytes](const FileDescriptor& file) { file.WriteAll(bytes); };
}

// The content that `write` appends to a sink, handed to the file each time the sink fills.
FileContent SinkContent(const TextWriter& write);

void WriteWholeFileAt(int folder, const std::string& name, const FileContent& content,
                      Replacement replacement, Temporaries temporaries);

}  // namespace uflgen
