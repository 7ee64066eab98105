#pragma once

// The local search that improves the first solutions and the covers: it moves to a cheaper
// neighbour of a solution while there is one.
//
// A neighbour closes one or two open facilities, each with or without opening a closed one, or
// opens one alone. The move goes to the first cheaper neighbour in a fixed order, not to the
// cheapest, so that a move seldom costs all the neighbours: by the first facility closed,
// ascending; then the second closed, each after the first, ascending, and none last; each with
// nothing opened and then with each closed facility opened, ascending; the neighbours that only
// open come after all those that close.
//
// A neighbour is costed from what the solution's clients pay, not from scratch: per client the
// three cheapest open facilities (closing two leaves the third), so that a neighbour costs a
// pass over the pairs of the facility it opens and the clients of those it closes.

#include <cstdint>
#include <functional>
#include <limits>

#include <uflgen/solver/problem.h>

#include "solution.h"

namespace uflgen::solver {

// The most pairs and clients that one local search reads unless its limits say otherwise:
// about a second's work.
inline constexpr std::int64_t LocalSearchWork = 1'000'000'000;

// Asked now and then during a local search: true ends it with the best solution so far.
using StopCheck = std::function<bool()>;

struct LocalSearchLimits {
    StopCheck stopped = nullptr;
    // The most pairs and clients read, all threads together.
    std::int64_t workBudget = LocalSearchWork;
    // The search ends once its solution costs this or less: where a bound proves that no solution
    // costs less, no neighbour can be cheaper.
    Cost enough = std::numeric_limits<Cost>::min();
};

// A budget in proportion to the problem: as many passes over its pairs as the root's
// subgradient steps make of one relaxation, so that a first solution's search costs about what
// the root does, on a small problem or a large one.
std::int64_t LocalSearchBudget(const Problem& problem);

// Moves to a cheaper neighbour of the solution while there is one and the limits allow.
// Requires every client to have at least one available facility. On more than one thread the
// neighbours are scanned on all of them, the stop check is asked from all of them, and the search
// makes the moves it makes on one unless the budget or the stop check ends it.
Solution ImproveLocally(const Problem& problem, Solution solution, int threads = 1,
                        const LocalSearchLimits& limits = {});

}  // namespace uflgen::solver
