#pragma once

// An uncapacitated facility location problem: facilities with fixed opening costs, clients, and
// the transportation cost of every available facility-client pair, all whole numbers (an
// Instance's scaled costs). Built from a generated instance, from any Instance, or from any
// small matrix, so that the solver can be checked against enumeration.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance.h>

namespace uflgen::solver {

using Cost = ScaledCost;

// What a client pays while no open facility serves it.
inline constexpr Cost Unserved = std::numeric_limits<Cost>::max();

// One available pair seen from one side: the index on the other side (0-based) and its cost.
struct Arc {
    int index;
    Cost cost;
};

class Problem {
public:
    // The instance with every facility at FixedOpeningCost.
    explicit Problem(const CostMatrix& matrix);

    // Any size; UnavailablePair marks the pairs that are not available. Raises what
    // CheckInstance raises for a malformed instance or one whose costs may overflow.
    explicit Problem(const Instance& instance);

    // fixedCosts[i] opens facility i; costs[i][j] serves client j from facility i, and a cost of
    // InfiniteCost or more marks the pair unavailable. Every row needs as many entries as the
    // first; costs must not be negative. Raises std::invalid_argument otherwise.
    Problem(std::vector<Cost> fixedCosts, const std::vector<std::vector<std::int32_t>>& costs);

    int facilityCount() const { return static_cast<int>(fixedCosts_.size()); }
    int clientCount() const { return static_cast<int>(clientArcs_.size()); }

    // Indices here are 0-based.
    Cost fixedCost(int facility) const { return fixedCosts_[facility]; }
    std::span<const Arc> facilityArcs(int facility) const { return facilityArcs_[facility]; }
    std::span<const Arc> clientArcs(int client) const { return clientArcs_[client]; }

private:
    void addArc(int facility, int client, Cost cost);

    std::vector<Cost> fixedCosts_;
    std::vector<std::vector<Arc>> facilityArcs_;
    std::vector<std::vector<Arc>> clientArcs_;
};

// The clients (1-based) that no facility can serve; any of them makes the problem infeasible.
std::vector<int> UnservedClients(const Problem& problem);

// The cost of opening exactly the given facilities (1-based) and serving every client from the
// cheapest of them, or nothing when some client is left without an open facility.
std::optional<Cost> SolutionCost(const Problem& problem, std::span<const int> openFacilities);

}  // namespace uflgen::solver
