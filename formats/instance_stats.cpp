#include <uflgen/formats/instance_stats.h>

#include <algorithm>

namespace uflgen {

namespace {

// How many facilities serve each client (index client - 1). The loop has no branch, so the
// compiler turns it into vector compares and adds.
std::array<int, ClientCount> ServingCounts(const CostMatrix& matrix) {
    std::array<int, ClientCount> counts{};
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        const auto row = matrix.row(facility);
        for (int client = 0; client < ClientCount; ++client) {
            counts[client] += IsFinite(row[client]) ? 1 : 0;
        }
    }
    return counts;
}

// The unserved, least and most served clients; ties go to the lower client number.
void SetService(ServiceStats& stats, std::span<const int> counts) {
    stats.unservedClients = ClientsServedByNone(counts);
    if (counts.empty()) {
        return;
    }
    stats.leastServed = {1, counts[0]};
    stats.mostServed = {1, counts[0]};
    for (std::size_t client = 1; client < counts.size(); ++client) {
        const int count = counts[client];
        if (count < stats.leastServed.facilities) {
            stats.leastServed = {static_cast<int>(client) + 1, count};
        }
        if (count > stats.mostServed.facilities) {
            stats.mostServed = {static_cast<int>(client) + 1, count};
        }
    }
}

// The statistics of any instance whose costs are read by index, Unavailable marking the pairs
// that are not: an Instance or a FamilyInstance, in one pass.
template <typename AnyInstance, typename Cost>
FileInstanceStats StatsOfCosts(const AnyInstance& instance, Cost unavailable) {
    FileInstanceStats stats;
    std::vector<int> counts(instance.clientCount, 0);
    bool first = true;
    for (std::size_t cell = 0; cell < instance.costs.size(); ++cell) {
        const Cost cost = instance.costs[cell];
        if (cost == unavailable) {
            continue;
        }
        ++stats.finiteEntries;
        ++counts[cell % instance.clientCount];
        stats.costs = first ? CostRange{cost, cost}
                            : CostRange{std::min<ScaledCost>(stats.costs.lowest, cost),
                                        std::max<ScaledCost>(stats.costs.highest, cost)};
        first = false;
    }
    if (!instance.fixedCosts.empty()) {
        const auto [lowest, highest] = std::ranges::minmax(instance.fixedCosts);
        stats.fixedCosts = {lowest, highest};
    }
    SetService(stats, counts);
    return stats;
}

}  // namespace

InstanceStats ComputeInstanceStats(const CostMatrix& matrix) {
    InstanceStats stats;
    for (std::int32_t cost : matrix.cells()) {
        if (!IsFinite(cost)) {
            continue;
        }
        ++stats.finiteEntries;
        if (cost >= LowestCost && cost <= HighestCost) {
            ++stats.costHistogram[cost - LowestCost];
        }
    }
    SetService(stats, ServingCounts(matrix));
    return stats;
}

FileInstanceStats ComputeInstanceStats(const Instance& instance) {
    return StatsOfCosts(instance, UnavailablePair);
}

FileInstanceStats ComputeInstanceStats(const FamilyInstance& instance) {
    return StatsOfCosts(instance, FamilyInstance::Unavailable);
}

std::vector<int> UnservedClients(const CostMatrix& matrix) {
    return ClientsServedByNone(ServingCounts(matrix));
}

std::string ServedByNoFacilityText(const std::vector<int>& clients) {
    std::string list;
    for (int client : clients) {
        list += (list.empty() ? "" : ", ") + std::to_string(client);
    }
    return (clients.size() == 1 ? "client " : "clients ") + list +
           (clients.size() == 1 ? " is" : " are") + " served by no facility";
}

}  // namespace uflgen
