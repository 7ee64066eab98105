/*
 * Finds the optimum of a small instance by pricing every set of open facilities.
 * ForEachFeasibleSet turns each bit pattern into a list of facilities, prices it with
 * EvaluateOpenSet and passes on the sets that serve every client. EnumeratedOptimum keeps the
 * lowest cost, and EnumeratedOptimalSets goes through the sets again to collect all that reach it.
 * The work doubles with each facility.
 */
#include "enumeration.h"

#include <algorithm>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen::solver {
// Each row is a facility, and the rows are appended one after another. The client count comes from
// the first row, so all rows must have its length.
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

// A facility number outside the instance makes at() throw, and one listed twice is paid for twice.
std::optional<std::int64_t> EvaluateOpenSet(const Instance& instance,
                                            const std::vector<int>& open) {
    std::int64_t total = 0;
    for (int facility : open) {
        total += instance.fixedCosts.at(facility - 1);
    }
    for (int client = 1; client <= instance.clientCount; ++client) {
        // Starting from UnavailablePair relies on it being above every real cost; if it is still
        // there after the loop, no open facility serves the client.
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

namespace {

// Calls visit(open, cost) for every set of open facilities that serves everyone.
template <typename Visit>
void ForEachFeasibleSet(const Instance& instance, Visit visit) {
    // The shift needs fewer facilities than unsigned has bits. Subset 0, nothing open, is tried
    // too and is feasible only without clients.
    for (unsigned subset = 0; subset < (1u << instance.facilityCount()); ++subset) {
        std::vector<int> open;
        for (int facility = 0; facility < instance.facilityCount(); ++facility) {
            // Bit 0 stands for facility 1: subset 5, binary 101, gives {1, 3}, in ascending order.
            if ((subset >> facility) & 1u) {
                open.push_back(facility + 1);
            }
        }
        if (auto cost = EvaluateOpenSet(instance, open)) {
            visit(open, *cost);
        }
    }
}

}  // namespace

std::optional<std::int64_t> EnumeratedOptimum(const Instance& instance) {
    std::optional<std::int64_t> best;
    ForEachFeasibleSet(instance, [&](const std::vector<int>&, std::int64_t cost) {
        if (!best || cost < *best) {
            best = cost;
        }
    });
    return best;
}

std::vector<std::vector<int>> EnumeratedOptimalSets(const Instance& instance) {
    std::optional<std::int64_t> optimum = EnumeratedOptimum(instance);
    std::vector<std::vector<int>> sets;
    ForEachFeasibleSet(instance, [&](const std::vector<int>& open, std::int64_t cost) {
        // Ties are all kept, in the order of their bit patterns: {1}, {2}, {1, 2}, {3}.
        if (cost == optimum) {
            sets.push_back(open);
        }
    });
    return sets;
}

}  // namespace uflgen::solver
