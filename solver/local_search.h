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

#include <uflgen/solver/problem.h>

#include "solution.h"

namespace uflgen::solver {

// The most pairs and clients that one local search reads by default: about a second's work.
inline constexpr std::int64_t LocalSearchWork = 1'000'000'000;

// Asked now and then during a local search: true ends it with the best solution so far.
using StopCheck = std::function<bool()>;

// Completes from nothing, then improves that as ImproveLocally does.
Solution GreedyLocalSearch(const Problem& problem, const StopCheck& stopped = nullptr,
                           int threads = 1, std::int64_t workBudget = LocalSearchWork);

// Moves to a cheaper neighbour of the solution while there is one, reading at most `workBudget`
// pairs and clients. Requires every client to have at least one available facility.
// On more than one thread the neighbours are scanned on all of them, and the search makes the
// moves it makes on one unless the budget or the stop check ends it.
Solution ImproveLocally(const Problem& problem, Solution solution,
                        const StopCheck& stopped = nullptr,
                        std::int64_t workBudget = LocalSearchWork);
// The same on `threads` threads; the stop check is then asked from all of them.
Solution ImproveLocally(const Problem& problem, Solution solution, int threads,
                        const StopCheck& stopped = nullptr,
                        std::int64_t workBudget = LocalSearchWork);

}  // namespace uflgen::solver
