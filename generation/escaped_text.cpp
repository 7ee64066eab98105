/*
 * Spells out the control characters of a text so that it can be shown on one line. Line feeds,
 * carriage returns and tabs get their short escapes, other control characters the hex of their
 * bytes, and everything else, longer UTF-8 sequences included, is copied unchanged.
 */
#include <uflgen/generation/escaped_text.h>

namespace uflgen {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";
// UTF-8 writes U+0080 .. U+009F as this byte followed by 0x80 .. 0x9F.
constexpr unsigned char C1Lead = 0xC2;

// The high half of the byte comes first: 0x1B becomes \x1b.
void AppendHex(std::string& out, unsigned char byte) {
    out += "\\x";
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

bool IsC1Control(std::string_view text, std::size_t at) {
    // The length is tested before the second byte is read, so a lead byte at the very end is
    // copied as it is.
    return static_cast<unsigned char>(text[at]) == C1Lead && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendHex(out, byte);
        } else if (IsC1Control(text, at)) {
            AppendHex(out, byte);
            // Steps over the second byte, which the loop would otherwise visit again: C2 85
            // becomes \xc2\x85.
            AppendHex(out, static_cast<unsigned char>(text[++at]));
        } else {
            out += text[at];
        }
    }
    return out;
}

}  // namespace uflgen
