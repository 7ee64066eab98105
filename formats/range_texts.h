#pragma once

// The texts of the whole numbers of a narrow range, each with a space after it, made once for a
// writer that puts a million numbers of that range, as the costs of most instances are (0 .. 4 of
// the codes', 1000 .. 2000 of uniform's, up to 1415 of euclidean's): a number is then one copy
// of eight bytes, where spelling it digit by digit takes several times that.

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <uflgen/generation/decimal_chars.h>

namespace uflgen {

class RangeTexts {
public:
    // Bytes a text takes: up to seven digits and the space.
    static constexpr std::size_t TextBytes = 8;
    // The most numbers a table holds: 36 kB, beside a file buffer of 64 kB.
    static constexpr std::int64_t MostNumbers = 4096;

    // The texts of lowest .. highest, or nothing where that range is too wide or its numbers too
    // long for TextBytes.
    static std::optional<RangeTexts> Of(std::int64_t lowest, std::int64_t highest) {
        if (lowest < 0 || highest >= 10'000'000 || highest - lowest >= MostNumbers) {
            return std::nullopt;
        }
        return RangeTexts(lowest, highest);
    }

    // The table as the loop of a writer holds it, in registers: stores of text could change
    // anything in memory as far as the compiler knows, and would make it read the table's
    // place again for every number.
    struct View {
        std::int64_t lowest;
        const char* texts;
        const std::uint8_t* lengths;

        // Puts the number's text and its space at `out`, which has room for TextBytes, and
        // returns their end.
        char* Put(char* out, std::int64_t value) const {
            const auto index = static_cast<std::size_t>(value - lowest);
            std::memcpy(out, texts + index * TextBytes, TextBytes);
            return out + lengths[index];
        }
    };

    View view() const { return {lowest_, texts_.data(), lengths_.data()}; }

private:
    RangeTexts(std::int64_t lowest, std::int64_t highest)
        : lowest_(lowest),
          texts_(static_cast<std::size_t>(highest - lowest + 1) * TextBytes),
          lengths_(static_cast<std::size_t>(highest - lowest + 1)) {
        for (std::int64_t value = lowest; value <= highest; ++value) {
            const auto index = static_cast<std::size_t>(value - lowest);
            char text[WholeCharsRoom];
            char* end = WholeChars(text, static_cast<std::uint64_t>(value));
            *end++ = ' ';
            std::memcpy(texts_.data() + index * TextBytes, text, TextBytes);
            lengths_[index] = static_cast<std::uint8_t>(end - text);
        }
    }

    std::int64_t lowest_;
    std::vector<char> texts_;
    std::vector<std::uint8_t> lengths_;
};

}  // namespace uflgen
