#pragma once

// The cost of a pair in the euclidean family: the whole number nearest to the distance of two
// whole points, the same on every machine.

#include <cmath>
#include <cstdint>

namespace uflgen {

// The square of the longest distance of the euclidean family, in its widest square: 2 * 10^12.
inline constexpr double MostSquaredDistance = 2e12;

// The whole number nearest to the square root of squared, a whole number from 0 to
// MostSquaredDistance. The family's rule is r = isqrt(squared), and r + 1 where
// squared > r * r + r; this is the same number in doubles. A whole square is held exactly, its
// root is correctly rounded, within 2^-32 of the true root at these sizes, and adding 1/2 is
// exact; a true root is never closer than 1/(8r) > 2^-24 to a half-way point r + 1/2, since
// squared differs from (r + 1/2)^2 = r * r + r + 1/4 by at least 1/4. So truncating root + 1/2
// gives the nearest whole number, as the integer rule does, at every size allowed; the tests
// check every place where the answer steps.
inline std::int32_t NearestRoot(double squared) {
    return static_cast<std::int32_t>(std::sqrt(squared) + 0.5);
}

}  // namespace uflgen
