#pragma once

// How far the search trusts a bound computed in doubles, and the whole-number rounding that this
// makes safe. Every solution's cost and every count of facilities is a whole number, so a bound
// of 41.2 proves 42; but a bound that rounds a hair above a whole number it does not prove would
// prune a node that holds a better solution. So the relaxations return each bound less the most
// that its own sums may have rounded up (SumRoundingError), and the search takes a margin off for
// the few roundings after that (a penalty added, a sum of whole numbers converted) before it rounds
// up. Both stay far below a unit wherever doubles tell whole numbers apart, while a margin of a
// fixed share of the bound would pass a unit on the large values of scaled decimals (a
// ten-millionth of 10^8 units, 100,000 at three decimals, is ten), where then not even a bound
// equal to the incumbent would prune.

#include <cfloat>
#include <cmath>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

// The most that rounding adds to a sum in doubles, of terms that are themselves sums of doubles,
// where no run of additions is longer than `longestSum` and the terms of every level add up to
// `magnitude` in absolute value: a run of n additions errs by at most n half epsilons of what it
// adds (each rounds to the nearest double). Four times that, for what the bound meets besides: the
// subtraction that takes this off, the one penalty added later, and costs past 2^53, which turn
// into doubles with an error of their own. On the generated codes (some 200 terms of a few
// hundred thousand in all) it is about 3e-8.
inline double SumRoundingError(int longestSum, double magnitude) {
    return 2 * longestSum * DBL_EPSILON * magnitude;
}

// Covers the roundings that a bound meets after the relaxation: adding a penalty, whose own error
// SumRoundingError has covered, rounds by half an epsilon of the sum, and so does converting a
// whole number past 2^53 to a double. Four epsilons of the bound leave a wide reserve and stay
// below a unit for bounds below 10^15; past 2^53 no double tells whole numbers apart anyway. The 1
// keeps a margin at bounds near 0.
inline double RoundingMargin(double bound) { return 4 * DBL_EPSILON * (1 + std::abs(bound)); }

// The least whole-number cost at or above the bound.
inline double WholeBound(double bound) {
    if (!std::isfinite(bound)) {
        return bound;
    }
    return std::ceil(bound - RoundingMargin(bound));
}

// True when no solution of whole-number cost at or above the bound beats the incumbent.
inline bool Prunes(double bound, Cost incumbent) {
    return WholeBound(bound) >= static_cast<double>(incumbent);
}

// The least bound that prunes at the incumbent, with the rounding margin to spare: the cost
// relaxation needs to go no higher.
inline double PruningTarget(Cost incumbent) {
    return static_cast<double>(incumbent) - 1 + 2 * RoundingMargin(static_cast<double>(incumbent));
}

// The same for a count, whose bound is returned as a cost bound is: counts stay below a million
// facilities, where RoundingMargin is 1e-9, so that fixed margin serves them all.
inline constexpr double CountMargin = 1e-9;

// The whole count that the covering bound proves.
inline int WholeCount(double bound) { return static_cast<int>(std::ceil(bound - CountMargin)); }

// The least covering bound that proves the count, with the margin to spare.
inline double LeastBoundProving(int count) { return count - 1 + 2 * CountMargin; }

}  // namespace uflgen::solver
