#include "enumeration.h"

#include <algorithm>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen::solver {

std::optional<std::int64_t> EvaluateOpenSet(const std::vector<std::int64_t>& fixedCosts,
                                            const Matrix& costs, const std::vector<int>& open) {
    std::int64_t total = 0;
    for (int facility : open) {
        total += fixedCosts.at(facility - 1);
    }
    std::size_t clients = costs.empty() ? 0 : costs.front().size();
    for (std::size_t client = 0; client < clients; ++client) {
        std::int32_t cheapest = InfiniteCost;
        for (int facility : open) {
            cheapest = std::min(cheapest, costs.at(facility - 1).at(client));
        }
        if (!IsFinite(cheapest)) {
            return std::nullopt;
        }
        total += cheapest;
    }
    return total;
}

std::optional<std::int64_t> EnumeratedOptimum(const std::vector<std::int64_t>& fixedCosts,
                                              const Matrix& costs) {
    std::optional<std::int64_t> best;
    for (unsigned subset = 0; subset < (1u << fixedCosts.size()); ++subset) {
        std::vector<int> open;
        for (std::size_t facility = 0; facility < fixedCosts.size(); ++facility) {
            if ((subset >> facility) & 1u) {
                open.push_back(static_cast<int>(facility) + 1);
            }
        }
        auto cost = EvaluateOpenSet(fixedCosts, costs, open);
        if (cost && (!best || *cost < *best)) {
            best = cost;
        }
    }
    return best;
}

}  // namespace uflgen::solver
