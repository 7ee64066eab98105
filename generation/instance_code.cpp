/*
 * Converts typed text to a signed 32-bit code. Convert skips leading spaces, chooses the base from
 * the prefix and lets ReadDigits accumulate the digits. A failure travels up as nullopt to
 * ParseInstanceCode, which alone throws, because it still holds the whole text to quote.
 */
#include <uflgen/generation/instance_code.h>

#include <algorithm>
#include <optional>

#include <uflgen/generation/escaped_text.h>

namespace uflgen {

namespace {

// 214748364 * 10 + 9 = 2147483649 still fits 32 unsigned bits but can pass the signed range, so
// Convert checks the magnitude again.
constexpr std::uint32_t DecimalLimit = 0x0CCCCCCC;      // largest value that may take a digit
// One more digit gives at most 0xFFFFFFFF. Leading zeros leave the accumulator at 0, so they don't
// count toward the eight digits.
constexpr std::uint32_t HexadecimalLimit = 0x0FFFFFFF;  // likewise, in base 16

std::optional<std::uint32_t> DigitValue(char c, std::uint32_t base) {
    std::uint32_t value;
    if (c >= '0' && c <= '9') {
        value = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
        value = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
        return std::nullopt;
    }
    // Letters are decoded whatever the base, so this is what refuses 'A' in a decimal text.
    if (value >= base) {
        return std::nullopt;
    }
    return value;
}

// Reads the whole of digits (at least one) in the base. The limit is checked before each digit
// is taken in, so the 32-bit accumulator can never wrap.
std::optional<std::uint32_t> ReadDigits(std::string_view digits, std::uint32_t base,
                                        std::uint32_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t accumulator = 0;
    for (char c : digits) {
        auto digit = DigitValue(c, base);
        if (!digit || accumulator > limit) {
            return std::nullopt;
        }
        accumulator = accumulator * base + *digit;
    }
    return accumulator;
}

// Sets prefixLength only when it returns true. A bare "0" is left to the decimal branch, while
// "0x" alone counts as a prefix and then fails in ReadDigits for want of digits.
bool StartsWithHexPrefix(std::string_view rest, std::size_t& prefixLength) {
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        prefixLength = 1;
        return true;
    }
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefixLength = 2;
        return true;
    }
    return false;
}

std::optional<InstanceCode> Convert(std::string_view text) {
    // For an empty or all-space text the search gives npos; clamped to the size, it yields an
    // empty rest instead of making substr throw.
    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    std::size_t prefixLength = 0;
    if (StartsWithHexPrefix(rest, prefixLength)) {
        auto pattern = ReadDigits(rest.substr(prefixLength), 16, HexadecimalLimit);
        if (!pattern) {
            return std::nullopt;
        }
        // The pattern is reinterpreted, so "$FFFFFFFF" gives -1. A sign is read only in the
        // decimal branch, which is why "-$1" is refused.
        return static_cast<InstanceCode>(*pattern);
    }
    bool negative = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    auto magnitude = ReadDigits(rest, 10, DecimalLimit);
    constexpr std::uint32_t largestPositive = 0x7FFFFFFF;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    if (!magnitude || *magnitude > largestPositive + (negative ? 1u : 0u)) {
        return std::nullopt;
    }
    // Negating in unsigned arithmetic reaches -2^31, which has no positive counterpart.
    return static_cast<InstanceCode>(negative ? 0u - *magnitude : *magnitude);
}

}  // namespace

EConvertError::EConvertError(std::string_view text)
    : std::runtime_error("'" + EscapedText(text) + "' is not a valid integer value") {}

InstanceCode ParseInstanceCode(std::string_view text) {
    auto code = Convert(text);
    if (!code) {
        throw EConvertError(text);
    }
    return *code;
}

}  // namespace uflgen
