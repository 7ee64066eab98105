#pragma once

// Output on standard output whose failure (a full disk, a closed pipe) is reported rather than
// lost: each call raises std::system_error when the system refuses the bytes.

#include <string_view>

namespace uflgen {

void WriteStandardOutput(std::string_view text);
// Hands over what is still buffered; call it once at the end of a command's output.
void FlushStandardOutput();

}  // namespace uflgen
