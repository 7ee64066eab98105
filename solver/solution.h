#pragma once

// A solution of a Problem: the facilities it opens and what it costs.

#include <vector>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

struct Solution {
    std::vector<int> openFacilities;  // 1-based, ascending
    Cost cost = 0;
};

}  // namespace uflgen::solver
