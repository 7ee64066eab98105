#pragma once

// Facts about generated instances that tests of the solver and of the solve command check
// against, computed without the solver.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen {

// The optimum of code 331 as cbc proves it on the same model (see bench/solver_bench.cpp).
inline constexpr std::int64_t OptimumOf331 = 45126;

// The cost of opening the facilities (1-based) of the code's instance and serving every client
// from the cheapest of them, counted from the matrix; nothing when a client is left unserved.
inline std::optional<std::int64_t> CostFromMatrix(InstanceCode code, const std::vector<int>& open) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    std::int64_t total = std::int64_t{FixedOpeningCost} * static_cast<std::int64_t>(open.size());
    for (int client = 1; client <= ClientCount; ++client) {
        std::int32_t cheapest = InfiniteCost;
        for (int facility : open) {
            cheapest = std::min(cheapest, matrix.cost(facility, client));
        }
        if (!IsFinite(cheapest)) {
            return std::nullopt;
        }
        total += cheapest;
    }
    return total;
}

}  // namespace uflgen
