#include "instance_stats.h"

namespace uflgen {

namespace {

void CountCost(InstanceStats& stats, std::int32_t cost) {
    ++stats.finiteEntries;
    if (cost >= LowestCost && cost <= HighestCost) {
        ++stats.costHistogram[cost - LowestCost];
    }
}

}  // namespace

InstanceStats ComputeInstanceStats(const CostMatrix& matrix) {
    InstanceStats stats;
    std::array<int, ClientCount> servedBy{};
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        const auto row = matrix.row(facility);
        for (int client = 1; client <= ClientCount; ++client) {
            if (IsFinite(row[client - 1])) {
                CountCost(stats, row[client - 1]);
                ++servedBy[client - 1];
            }
        }
    }
    stats.leastServed = {1, servedBy[0]};
    stats.mostServed = {1, servedBy[0]};
    for (int client = 1; client <= ClientCount; ++client) {
        const int count = servedBy[client - 1];
        if (count == 0) {
            stats.unservedClients.push_back(client);
        }
        if (count < stats.leastServed.facilities) {
            stats.leastServed = {client, count};
        }
        if (count > stats.mostServed.facilities) {
            stats.mostServed = {client, count};
        }
    }
    return stats;
}

}  // namespace uflgen
