#pragma once

// Heuristics that feed the incumbent: the first solutions, so that the search prunes from its
// first node, and completions of the facilities that a node's relaxation opens.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <uflgen/solver/problem.h>

#include "solution.h"

namespace uflgen::solver {

// Both require every client to have at least one available facility.

// Opens more facilities greedily until every client is served and no facility saves more than
// it costs, then closes each one whose closing saves.
Solution CompleteGreedily(const Problem& problem, const std::vector<int>& openFacilities);

// A cover drawn from the covering relaxation's multipliers (one per client, 0-based): opens
// the facility whose unserved clients weigh most while some client is unserved, then closes
// each one that no client needs, the last opened first, and completes that greedily.
Solution CoverFromMultipliers(const Problem& problem, std::span<const double> multipliers);

// The most pairs and clients that the local search reads while costing its candidates, each
// from scratch: about a second's work. On a generated instance it reads a few tens of millions
// in all; on one of 1000 facilities and clients with every pair available, a single pass over
// the neighbours reads about twenty times this budget.
inline constexpr std::int64_t LocalSearchWork = 1'000'000'000;

// Asked now and then during a local search: true ends it with the best solution so far.
using StopCheck = std::function<bool()>;

// Completes from nothing, then improves that as ImproveLocally does.
Solution GreedyLocalSearch(const Problem& problem, const StopCheck& stopped = nullptr,
                           int threads = 1);

// Moves to a cheaper neighbour of the solution while there is one, reading at most `workBudget`
// pairs and clients. A neighbour closes one or two open facilities, each with or without opening
// a closed one, or opens one alone. The move goes to the first cheaper neighbour in a fixed
// order, not to the cheapest, so that a move seldom costs all the neighbours: by the first
// facility closed, ascending; then the second closed, each after the first, ascending, and none
// last; each with nothing opened and then with each closed facility opened, ascending; the
// neighbours that only open come after all those that close.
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
