#pragma once

// The whole-file writer on an open folder, which WriteWholeFile and OutputFolder share.

#include <string>
#include <string_view>

#include <uflgen/series/whole_file.h>

namespace uflgen {

// Writes the file `name` of the folder open as the descriptor `folder` (O_PATH will do), as
// WriteWholeFile writes a file. A failure raises FileWriteError naming `name`, which the caller
// raises again with the path it knows the file by: the path is made only when it is needed.
void WriteWholeFileAt(int folder, const std::string& name, std::string_view bytes,
                      Replacement replacement, Temporaries temporaries);

}  // namespace uflgen
