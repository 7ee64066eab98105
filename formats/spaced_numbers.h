#pragma once

// The whole numbers below 10000, each followed by a space, for a writer that puts a million
// numbers: the costs of most instances are among them (0 .. 4 of the codes', 1000 .. 2000 of
// uniform's, up to 1415 of euclidean's at its default side), and one copy of eight bytes from a
// table made at compile time puts one, where spelling it digit by digit takes several times that.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace uflgen {

namespace spaced_numbers {

inline constexpr std::uint32_t Count = 10000;

// The eight bytes that put a number: up to four digits and the space, zeros, and in the last
// byte the length of the digits and the space, so that one load gives both.
inline constexpr std::size_t LengthByte = 7;

constexpr std::uint64_t Put(std::uint32_t value) {
    std::array<char, 8> bytes{};
    char digits[4] = {};
    int length = 0;
    for (std::uint32_t rest = value; length == 0 || rest > 0; rest /= 10) {
        digits[length++] = static_cast<char>('0' + rest % 10);
    }
    for (int at = 0; at < length; ++at) {
        bytes[at] = digits[length - 1 - at];
    }
    bytes[length] = ' ';
    bytes[LengthByte] = static_cast<char>(length + 1);
    return std::bit_cast<std::uint64_t>(bytes);
}

struct Table {
    std::uint64_t puts[Count] = {};

    constexpr Table() {
        for (std::uint32_t value = 0; value < Count; ++value) {
            puts[value] = Put(value);
        }
    }
};

inline constexpr Table Numbers{};

// The length byte of a Put, wherever the machine keeps it in the word.
constexpr std::size_t LengthOf(std::uint64_t put) {
    constexpr int shift = std::endian::native == std::endian::little ? 8 * LengthByte : 0;
    return static_cast<std::size_t>((put >> shift) & 0xFF);
}

}  // namespace spaced_numbers

// Whether the table holds the number.
constexpr bool HasSpacedText(std::int64_t value) {
    return value >= 0 && value < spaced_numbers::Count;
}

// Puts the number's digits and a space at `out`, which has room for eight bytes, and returns
// their end; the number is one that HasSpacedText takes. The bytes after the end are the
// next number's to overwrite.
inline char* PutSpaced(char* out, std::int64_t value) {
    const std::uint64_t put = spaced_numbers::Numbers.puts[static_cast<std::size_t>(value)];
    std::memcpy(out, &put, sizeof put);
    return out + spaced_numbers::LengthOf(put);
}

}  // namespace uflgen
