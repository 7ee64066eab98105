#include <uflgen/formats/instance_stats.h>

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

std::vector<int> ClientsServedByNone(const std::array<int, ClientCount>& counts) {
    std::vector<int> clients;
    for (int client = 1; client <= ClientCount; ++client) {
        if (counts[client - 1] == 0) {
            clients.push_back(client);
        }
    }
    return clients;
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
    const auto counts = ServingCounts(matrix);
    stats.unservedClients = ClientsServedByNone(counts);
    stats.leastServed = {1, counts[0]};
    stats.mostServed = {1, counts[0]};
    for (int client = 2; client <= ClientCount; ++client) {
        const int count = counts[client - 1];
        if (count < stats.leastServed.facilities) {
            stats.leastServed = {client, count};
        }
        if (count > stats.mostServed.facilities) {
            stats.mostServed = {client, count};
        }
    }
    return stats;
}

std::vector<int> UnservedClients(const CostMatrix& matrix) {
    return ClientsServedByNone(ServingCounts(matrix));
}

}  // namespace uflgen
