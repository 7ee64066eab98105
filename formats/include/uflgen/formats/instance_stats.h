#pragma once

// The facts about an instance that a benchmark user checks before running a solver on it.

#include <array>
#include <vector>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen {

struct ClientService {
    int client;      // 1-based
    int facilities;  // how many facilities can serve it
};

struct InstanceStats {
    int finiteEntries = 0;
    // costHistogram[c - LowestCost] counts the finite entries of cost c. A hand-made matrix may
    // hold finite costs outside LowestCost .. HighestCost; they count as finite and in no bin.
    std::array<int, HighestCost - LowestCost + 1> costHistogram{};
    // Clients that no facility serves, ascending; any of them makes the instance infeasible.
    std::vector<int> unservedClients;
    // Ties go to the lowest client number.
    ClientService leastServed{};
    ClientService mostServed{};

    bool feasible() const { return unservedClients.empty(); }
};

InstanceStats ComputeInstanceStats(const CostMatrix& matrix);

// The clients that no facility serves, ascending: the part of the statistics that decides
// feasibility, at a fraction of their cost.
std::vector<int> UnservedClients(const CostMatrix& matrix);

}  // namespace uflgen
