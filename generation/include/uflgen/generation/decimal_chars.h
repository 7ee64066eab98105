#pragma once

// Numbers written as characters in place, with no string made for each: the one spelling of a
// number in the texts that uflgen writes, fast enough that the file of an instance of 10^8 costs
// is written at about the pace of its bytes. Digits go four at a time from one table.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace uflgen {

namespace decimal_chars {

// The four digits of every number below 10000, leading zeros included, and four bytes more, so
// that four bytes may be read from any place of an entry.
struct DigitQuads {
    char digits[10000 * 4 + 4] = {};

    constexpr DigitQuads() {
        for (int value = 0; value < 10000; ++value) {
            for (int place = 0, rest = value; place < 4; ++place, rest /= 10) {
                digits[value * 4 + 3 - place] = static_cast<char>('0' + rest % 10);
            }
        }
    }
};

inline constexpr DigitQuads Quads{};

// The four digits of value < 10000, leading zeros included.
inline char* Quad(char* out, std::uint32_t value) {
    std::memcpy(out, Quads.digits + value * 4, 4);
    return out + 4;
}

// The digits of value < 10000 without leading zeros; up to three bytes after them are
// overwritten.
inline char* LeadingQuad(char* out, std::uint32_t value) {
    const int length = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    std::memcpy(out, Quads.digits + value * 4 + 4 - length, 4);
    return out + length;
}

}  // namespace decimal_chars

// Room that WholeChars needs: twenty digits and three bytes that it may overwrite after them.
inline constexpr std::size_t WholeCharsRoom = 20 + 3;

// Writes the number's digits at `out`, which has room for WholeCharsRoom, and returns their end.
inline char* WholeChars(char* out, std::uint64_t value) {
    using decimal_chars::LeadingQuad;
    using decimal_chars::Quad;
    constexpr std::uint64_t Ten4 = 10000;
    constexpr std::uint64_t Ten8 = Ten4 * Ten4;
    if (value < Ten4) {
        return LeadingQuad(out, static_cast<std::uint32_t>(value));
    }
    if (value < Ten8) {
        out = LeadingQuad(out, static_cast<std::uint32_t>(value / Ten4));
        return Quad(out, static_cast<std::uint32_t>(value % Ten4));
    }
    // At most twelve digits above the lowest eight, since 2^64 < 10^20.
    out = WholeChars(out, value / Ten8);
    const auto low = static_cast<std::uint32_t>(value % Ten8);
    out = Quad(out, low / Ten4);
    return Quad(out, low % Ten4);
}

}  // namespace uflgen
