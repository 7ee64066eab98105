#pragma once

// Text that a user typed, made safe to show in a message: a control character written raw could
// move the cursor, recolour a terminal or cut a message short (NUL).

#include <string>
#include <string_view>

namespace uflgen {

// The text with each control character escaped: \n, \r and \t by name, any other byte below
// 0x20 and DEL as \xHH, and the C1 controls U+0080 .. U+009F, as UTF-8 encodes them, as the
// \xHH of their two bytes. Every other byte, other UTF-8 included, is kept as it is.
std::string EscapedText(std::string_view text);

}  // namespace uflgen
