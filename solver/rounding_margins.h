#pragma once

// The margins by which the search trusts a bound computed in floating point, and the whole-number
// rounding that they make safe. Every solution's cost and every count of facilities is a whole
// number, so a bound of 41.2 proves 42; but the relaxations sum doubles, and a bound that rounds a
// hair above a whole number it does not prove would prune a node that holds a better solution.
// The margin is taken off before rounding up.

#include <cmath>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

// A cost bound sums the open fixed costs, the reduced costs of the facilities the relaxation
// selects and one term per client, a few thousand doubles on the generated codes; each addition
// rounds by half a unit in the last place of the running sum, so their error stays below 1e-12 of
// the bound's size. A margin of 1e-7 of that size leaves a wide reserve, and on the codes' bounds
// of some 45,000 it is under a hundredth of the whole unit that pruning needs. The 1 keeps a
// margin at bounds near 0.
inline double RoundingMargin(double bound) { return 1e-7 * (1 + std::abs(bound)); }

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

// A covering bound counts facilities: it sums about a hundred multipliers near 0.1 on the
// generated codes (a client's share of a facility that serves ten), whose rounding error is near
// 1e-15, and a count is whole, so a bound a margin of 1e-9 above a whole number proves the next.
// A fixed margin suits it, since counts stay below the number of facilities.
inline constexpr double CountMargin = 1e-9;

// The whole count that the covering bound proves.
inline int WholeCount(double bound) { return static_cast<int>(std::ceil(bound - CountMargin)); }

// The least covering bound that proves the count, with the margin to spare.
inline double LeastBoundProving(int count) { return count - 1 + 2 * CountMargin; }

}  // namespace uflgen::solver
