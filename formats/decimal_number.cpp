#include "decimal_number.h"

#include <charconv>
#include <limits>

namespace uflgen {
namespace {

constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();

bool TimesTenPlus(std::int64_t& value, int digit) {
    if (value > (Most - digit) / 10) {
        return false;
    }
    value = value * 10 + digit;
    return true;
}

}  // namespace

std::optional<Decimal> ParseDecimal(std::string_view text, std::string* problem) {
    auto refuse = [&](const char* why) -> std::optional<Decimal> {
        if (problem != nullptr) {
            *problem = why;
        }
        return std::nullopt;
    };
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        return refuse(text[0] == '-' ? "negative" : "signed");
    }
    Decimal decimal;
    bool point = false;
    bool digits = false;
    int zeros = 0;  // trailing zeros after the point, held back until a non-zero digit
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return refuse("not a decimal");
        }
        digits = true;
        if (point && c == '0') {
            ++zeros;
            continue;
        }
        for (; zeros > 0; --zeros, ++decimal.places) {
            if (!TimesTenPlus(decimal.units, 0)) {
                return refuse("too long");
            }
        }
        if (!TimesTenPlus(decimal.units, c - '0')) {
            return refuse("too long");
        }
        decimal.places += point ? 1 : 0;
    }
    if (!digits) {
        return refuse("not a decimal");
    }
    return decimal;
}

std::optional<std::int64_t> ScaledTo(const Decimal& decimal, int places) {
    std::int64_t value = decimal.units;
    for (int place = decimal.places; place < places; ++place) {
        if (!TimesTenPlus(value, 0)) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<int> ParseCount(std::string_view text) {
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
