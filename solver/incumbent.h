#pragma once

// A good first solution, so that the search prunes from its first node: greedy opening, then
// local search over closing, opening and swapping single facilities.

#include <vector>

#include "problem.h"

namespace uflgen::solver {

struct Solution {
    std::vector<int> openFacilities;  // 1-based, ascending
    Cost cost = 0;
};

// Requires every client to have at least one available facility.
Solution GreedyLocalSearch(const Problem& problem);

}  // namespace uflgen::solver
