#include <uflgen/formats/instance_stats.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <type_traits>

#include "instance_kinds.h"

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

// The statistics of an Instance or a FamilyInstance, in one pass over its rows. The loop has no
// branch, so that the compiler can turn it into vector compares.
template <typename AnyInstance>
FileInstanceStats StatsOfCosts(const AnyInstance& instance) {
    using Cost = std::remove_cvref_t<decltype(instance.costs.front())>;
    FileInstanceStats stats;
    std::vector<int> counts(instance.clientCount, 0);
    Cost lowest = std::numeric_limits<Cost>::max();
    Cost highest = 0;
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        const Cost* row =
            instance.costs.data() + static_cast<std::size_t>(facility - 1) * instance.clientCount;
        for (int client = 0; client < instance.clientCount; ++client) {
            const Cost cost = row[client];
            const bool available = IsAvailable(instance, cost);
            counts[client] += available ? 1 : 0;
            lowest = available && cost < lowest ? cost : lowest;
            highest = available && cost > highest ? cost : highest;
        }
    }
    stats.finiteEntries = std::accumulate(counts.begin(), counts.end(), 0);
    if (stats.finiteEntries > 0) {
        stats.costs = {lowest, highest};
    }
    if (!instance.fixedCosts.empty()) {
        const auto [least, most] = std::ranges::minmax(instance.fixedCosts);
        stats.fixedCosts = {least, most};
    }
    SetService(stats, counts);
    return stats;
}

// The clients of an Instance or a FamilyInstance that no facility serves, read until every client
// is found served: after one row where every pair is available.
template <typename AnyInstance>
std::vector<int> UnservedClientsOf(const AnyInstance& instance) {
    std::vector<int> served(instance.clientCount, 0);
    int unserved = instance.clientCount;
    for (int facility = 1; facility <= instance.facilityCount() && unserved > 0; ++facility) {
        const auto* row =
            instance.costs.data() + static_cast<std::size_t>(facility - 1) * instance.clientCount;
        for (int client = 0; client < instance.clientCount; ++client) {
            if (served[client] == 0 && IsAvailable(instance, row[client])) {
                served[client] = 1;
                --unserved;
            }
        }
    }
    return ClientsServedByNone(served);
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

FileInstanceStats ComputeInstanceStats(const Instance& instance) { return StatsOfCosts(instance); }

FileInstanceStats ComputeInstanceStats(const FamilyInstance& instance) {
    return StatsOfCosts(instance);
}

std::vector<int> UnservedClients(const CostMatrix& matrix) {
    return ClientsServedByNone(ServingCounts(matrix));
}

std::vector<int> UnservedClients(const Instance& instance) { return UnservedClientsOf(instance); }

std::vector<int> UnservedClients(const FamilyInstance& instance) {
    return UnservedClientsOf(instance);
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
