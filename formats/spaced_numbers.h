#pragma once

// The whole numbers below 10000, each followed by a space, for a writer that puts a million
// numbers: the costs of most instances are among them (0 .. 4 of the codes', 1000 .. 2000 of
// uniform's, up to 1415 of euclidean's at its default side), and one copy of eight bytes from a
// table made at compile time puts one, where spelling it digit by digit takes several times that.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace uflgen {

namespace spaced_numbers {

inline constexpr std::uint32_t Count = 10000;
// Bytes a text takes in the table: up to four digits, the space, and room to spare.
inline constexpr std::size_t TextBytes = 8;

struct Table {
    char texts[Count * TextBytes] = {};
    std::uint8_t lengths[Count] = {};  // of the digits and the space

    constexpr Table() {
        for (std::uint32_t value = 0; value < Count; ++value) {
            char digits[4] = {};
            int length = 0;
            for (std::uint32_t rest = value; length == 0 || rest > 0; rest /= 10) {
                digits[length++] = static_cast<char>('0' + rest % 10);
            }
            for (int at = 0; at < length; ++at) {
                texts[value * TextBytes + at] = digits[length - 1 - at];
            }
            texts[value * TextBytes + length] = ' ';
            lengths[value] = static_cast<std::uint8_t>(length + 1);
        }
    }
};

inline constexpr Table Numbers{};

}  // namespace spaced_numbers

// Whether the table holds the number.
constexpr bool HasSpacedText(std::int64_t value) {
    return value >= 0 && value < spaced_numbers::Count;
}

// Puts the number's digits and a space at `out`, which has room for eight bytes, and returns
// their end; the number is one that HasSpacedText takes.
inline char* PutSpaced(char* out, std::int64_t value) {
    const auto index = static_cast<std::size_t>(value);
    std::memcpy(out, spaced_numbers::Numbers.texts + index * spaced_numbers::TextBytes,
                spaced_numbers::TextBytes);
    return out + spaced_numbers::Numbers.lengths[index];
}

}  // namespace uflgen
