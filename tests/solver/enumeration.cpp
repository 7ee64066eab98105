#include "enumeration.h"

#include <algorithm>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen::solver {
Instance DenseInstance(const std::vector<std::int64_t>& fixedCosts, const Matrix& costs) {
    Instance instance;
    instance.fixedCosts = fixedCosts;
    instance.clientCount = costs.empty() ? 0 : static_cast<int>(costs.front().size());
    for (const auto& row : costs) {
        for (std::int32_t cost : row) {
            instance.costs.push_back(IsFinite(cost) ? cost : UnavailablePair);
        }
    }
    return instance;
}

std::optional<std::int64_t> EvaluateOpenSet(const Instance& instance,
                                            const std::vector<int>& open) {
    std::int64_t total = 0;
    for (int facility : open) {
        total += instance.fixedCosts.at(facility - 1);
    }
    for (int client = 1; client <= instance.clientCount; ++client) {
        std::int64_t cheapest = UnavailablePair;
        for (int facility : open) {
            cheapest = std::min(cheapest, instance.cost(facility, client));
        }
        if (cheapest == UnavailablePair) {
            return std::nullopt;
        }
        total += cheapest;
    }
    return total;
}

std::optional<std::int64_t> EnumeratedOptimum(const Instance& instance) {
    std::optional<std::int64_t> best;
    for (unsigned subset = 0; subset < (1u << instance.facilityCount()); ++subset) {
        std::vector<int> open;
        for (int facility = 0; facility < instance.facilityCount(); ++facility) {
            if ((subset >> facility) & 1u) {
                open.push_back(facility + 1);
            }
        }
        auto cost = EvaluateOpenSet(instance, open);
        if (cost && (!best || *cost < *best)) {
            best = cost;
        }
    }
    return best;
}

}  // namespace uflgen::solver
