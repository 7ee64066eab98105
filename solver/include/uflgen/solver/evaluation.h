#pragma once

// The cost of a given set of open facilities, for checking a heuristic's answer: their fixed
// costs plus each client's cheapest open facility, or the clients that the set leaves unserved.

#include <optional>
#include <vector>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

struct Evaluation {
    std::vector<int> openFacilities;  // 1-based, ascending
    std::optional<Cost> value;        // empty when some client is unserved
    // Per client (index client - 1), the open facility that serves it cheapest, the lowest
    // number among equals; 0 for a client that no open facility serves.
    std::vector<int> assignment;
    std::vector<int> unservedClients;  // 1-based, ascending
};

// Raises std::invalid_argument for a facility number outside 1 .. facilityCount or one listed
// twice.
Evaluation Evaluate(const Problem& problem, std::vector<int> openFacilities);

}  // namespace uflgen::solver
