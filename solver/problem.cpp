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

Problem::Problem(const Instance& instance)
    : fixedCosts_(instance.fixedCosts),
      facilityArcs_(instance.facilityCount()),
      clientArcs_(instance.clientCount) {
    CheckInstance(instance);
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        for (int client = 1; client <= instance.clientCount; ++client) {
            if (Cost cost = instance.cost(facility, client); cost != UnavailablePair) {
                addArc(facility - 1, client - 1, cost);
            }
        }
    }
}

namespace {

Instance InstanceOfRows(std::vector<Cost> fixedCosts,
                        const std::vector<std::vector<std::int32_t>>& costs) {
    if (costs.size() != fixedCosts.size()) {
        throw std::invalid_argument("the cost matrix needs one row per fixed cost");
    }
    Instance instance;
    instance.fixedCosts = std::move(fixedCosts);
    instance.clientCount = costs.empty() ? 0 : static_cast<int>(costs[0].size());
    for (const auto& row : costs) {
        if (static_cast<int>(row.size()) != instance.clientCount) {
            throw std::invalid_argument("every row of the cost matrix needs the same length");
        }
        for (std::int32_t cost : row) {
            instance.costs.push_back(IsFinite(cost) ? cost : UnavailablePair);
        }
    }
    return instance;
}

}  // namespace

Problem::Problem(std::vector<Cost> fixedCosts, const std::vector<std::vector<std::int32_t>>& costs)
    : Problem(InstanceOfRows(std::move(fixedCosts), costs)) {}

void Problem::addArc(int facility, int client, Cost cost) {
    facilityArcs_[facility].push_back({client, cost});
    clientArcs_[client].push_back({facility, cost});
}

std::vector<int> UnservedClients(const Problem& problem) {
    std::vector<int> counts;
    for (int client = 0; client < problem.clientCount(); ++client) {
        counts.push_back(static_cast<int>(problem.clientArcs(client).size()));
    }
    return ClientsServedByNone(counts);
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
