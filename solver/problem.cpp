#include <uflgen/solver/problem.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace uflgen::solver {

Problem::Problem(const CostMatrix& matrix)
    : fixedCosts_(FacilityCount, FixedOpeningCost),
      facilityArcs_(FacilityCount),
      clientArcs_(ClientCount) {
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        for (int client = 1; client <= ClientCount; ++client) {
            if (IsFinite(matrix.cost(facility, client))) {
                addArc(facility - 1, client - 1, matrix.cost(facility, client));
            }
        }
    }
}

Problem::Problem(std::vector<Cost> fixedCosts, const std::vector<std::vector<std::int32_t>>& costs)
    : fixedCosts_(std::move(fixedCosts)), facilityArcs_(fixedCosts_.size()) {
    if (costs.size() != fixedCosts_.size()) {
        throw std::invalid_argument("the cost matrix needs one row per fixed cost");
    }
    if (std::ranges::any_of(fixedCosts_, [](Cost cost) { return cost < 0; })) {
        throw std::invalid_argument("fixed costs must not be negative");
    }
    clientArcs_.resize(costs.empty() ? 0 : costs.front().size());
    for (int facility = 0; facility < facilityCount(); ++facility) {
        const auto& row = costs[facility];
        if (static_cast<int>(row.size()) != clientCount()) {
            throw std::invalid_argument("every row of the cost matrix needs the same length");
        }
        for (int client = 0; client < clientCount(); ++client) {
            if (row[client] < 0) {
                throw std::invalid_argument("transportation costs must not be negative");
            }
            if (IsFinite(row[client])) {
                addArc(facility, client, row[client]);
            }
        }
    }
}

void Problem::addArc(int facility, int client, Cost cost) {
    facilityArcs_[facility].push_back({client, cost});
    clientArcs_[client].push_back({facility, cost});
}

std::vector<int> UnservedClients(const Problem& problem) {
    std::vector<int> clients;
    for (int client = 0; client < problem.clientCount(); ++client) {
        if (problem.clientArcs(client).empty()) {
            clients.push_back(client + 1);
        }
    }
    return clients;
}

std::optional<Cost> SolutionCost(const Problem& problem, std::span<const int> openFacilities) {
    std::vector<Cost> serving(problem.clientCount(), Unserved);
    Cost total = 0;
    for (int facility : openFacilities) {
        total += problem.fixedCost(facility - 1);
        for (const Arc& arc : problem.facilityArcs(facility - 1)) {
            serving[arc.index] = std::min(serving[arc.index], arc.cost);
        }
    }
    for (Cost cost : serving) {
        if (cost == Unserved) {
            return std::nullopt;
        }
        total += cost;
    }
    return total;
}

}  // namespace uflgen::solver
