/*
 * Reads unsigned decimals exactly, as an integer of units and a number of decimal places, with no
 * floating point. ParseDecimal drops trailing zeros after the point, so 12.5 and 12.500 both give
 * 125 units and 1 place; ScaledTo then brings such a value to the places a caller wants.
 * ParseCount is separate and takes plain whole numbers.
 */
#include "decimal_number.h"

#include <charconv>

#include <uflgen/generation/instance.h>

namespace uflgen {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// On overflow the value is left wrapped, so a caller must discard it when this returns false.
bool TimesTenPlus(std::int64_t& value, int digit) {
    return !__builtin_mul_overflow(value, 10, &value) &&
           !__builtin_add_overflow(value, digit, &value);
}

}  // namespace

// The whole part goes through from_chars, which most numbers of a file are entirely; only the
// digits after a point are taken one by one.
std::optional<Decimal> ParseDecimal(std::string_view text, std::string* problem) {
    auto refuse = [&](const char* why) -> std::optional<Decimal> {
        if (problem != nullptr) {
            *problem = why;
        }
        return std::nullopt;
    };
    const char* at = text.data();
    const char* const end = at + text.size();
    Decimal decimal;
    bool digits = false;
    // The digit test keeps a minus sign away from from_chars, which would accept it. Text such as
    // .5 skips this block.
    if (at != end && IsDigit(*at)) {
        const auto [stop, error] = std::from_chars(at, end, decimal.units);
        if (error != std::errc()) {
            return refuse("too long");
        }
        if (stop == end) {
            return decimal;
        }
        at = stop;
        digits = true;
    }
    if (at == end || *at != '.') {
        return refuse(text.starts_with('-')   ? "negative"
                      : text.starts_with('+') ? "signed"
                                              : "not a decimal");
    }
    int zeros = 0;  // trailing zeros after the point, held back until a non-zero digit
    for (++at; at != end; ++at) {
        if (!IsDigit(*at)) {
            return refuse("not a decimal");
        }
        digits = true;
        if (*at == '0') {
            ++zeros;
            continue;
        }
        // Zeros count only once a non-zero digit follows. In 1.05 the 0 is held back, then the 5
        // makes the units 1, 10, 105 with 2 places.
        for (; zeros > 0; --zeros, ++decimal.places) {
            if (!TimesTenPlus(decimal.units, 0)) {
                return refuse("too long");
            }
        }
        if (!TimesTenPlus(decimal.units, *at - '0')) {
            return refuse("too long");
        }
        ++decimal.places;
    }
    // Only a lone point gets here without a digit; "5." passes as 5.
    if (!digits) {
        return refuse("not a decimal");
    }
    return decimal;
}

std::optional<std::int64_t> ScaledTo(const Decimal& decimal, int places) {
    // 1.25 is 125 units with 2 places, so 4 places ask for 125 times 10 to the 2nd, 12500. The
    // exponent is negative when fewer places are wanted than the decimal has.
    return TimesPowerOfTen(decimal.units, places - decimal.places);
}

std::optional<int> ParseCount(std::string_view text) {
    // Nine digits always fit a 32-bit int. Leading zeros count towards the limit, so 0000000001 is
    // refused.
    constexpr std::size_t MostDigits = 9;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.size() > MostDigits || text[0] == '-' || text[0] == '+' ||
        error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace uflgen
