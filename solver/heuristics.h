#pragma once

// Heuristics that feed the incumbent: the first solution, so that the search prunes from its
// first node, and completions of the facilities that a node's relaxation opens.

#include <vector>

#include <uflgen/solver/problem.h>

#include "solution.h"

namespace uflgen::solver {

// Both require every client to have at least one available facility.

// Opens more facilities greedily until every client is served and no facility saves more than
// it costs, then closes each one whose closing saves.
Solution CompleteGreedily(const Problem& problem, const std::vector<int>& openFacilities);

// Completes from nothing, then moves to the best neighbour (close one or two facilities, each
// with or without opening one) while one is cheaper.
Solution GreedyLocalSearch(const Problem& problem);

}  // namespace uflgen::solver
