#pragma once

// Heuristics that feed the incumbent: the first solutions, so that the search prunes from its
// first node, and completions of the facilities that a node's relaxation opens.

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

}  // namespace uflgen::solver
