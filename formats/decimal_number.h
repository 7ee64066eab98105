#pragma once

// The decimals of the instance files, read exactly: "6739.72500" is 673972500 at five places,
// kept as 673972 at three once the trailing zeros are dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uflgen {

struct Decimal {
    std::int64_t units = 0;  // the value times 10^places
    int places = 0;          // without trailing zeros
};

// Digits with at most one point ("7500.", ".5", "12"); nothing for any other text, a sign or
// an exponent included, or for more digits than 64 bits hold. `problem` says which.
std::optional<Decimal> ParseDecimal(std::string_view text, std::string* problem = nullptr);

// The value in units of 10^-places (places >= the decimal's own), or nothing on overflow.
std::optional<std::int64_t> ScaledTo(const Decimal& decimal, int places);

// A whole number of at most nine digits for the sizes and the numbers of facilities and clients.
std::optional<int> ParseCount(std::string_view text);

}  // namespace uflgen
