/*
 * Builds a starting solution greedily, then improves it by local search until no neighbour is
 * cheaper. The greedy pass tracks the cheapest open arc of each client and hands its facilities to
 * the search as an ascending, 1-based list, an order the neighbour generation relies on. Every
 * candidate is costed from scratch, and one without a cost counts as the largest Cost, so it can
 * never replace another.
 */
#include "incumbent.h"

#include <algorithm>
#include <limits>

namespace uflgen::solver {
namespace {

constexpr Cost Unserved = std::numeric_limits<Cost>::max();

// Ranks a facility to add: first the clients it would newly serve, then what it saves.
struct Gain {
    // The defaulted comparison goes by declaration order, so this member must stay ahead of
    // saving.
    int newlyServed = 0;
    Cost saving = 0;
    auto operator<=>(const Gain&) const = default;
};

// With fixed cost 10, an unserved client and one served at 9 that the facility reaches at 4, the
// gain is {1, -5}: the new client's own arc cost is not counted.
Gain GainOfOpening(const Problem& problem, int facility, const std::vector<Cost>& serving) {
    Gain gain{0, -problem.fixedCost(facility)};
    for (const Arc& arc : problem.facilityArcs(facility)) {
        if (serving[arc.index] == Unserved) {
            ++gain.newlyServed;
        } else if (arc.cost < serving[arc.index]) {
            gain.saving += serving[arc.index] - arc.cost;
        }
    }
    return gain;
}

// Opens the best facility while one serves someone new or saves more than it costs.
std::vector<int> GreedyOpening(const Problem& problem) {
    std::vector<Cost> serving(problem.clientCount(), Unserved);
    std::vector<bool> open(problem.facilityCount(), false);
    for (;;) {
        int best = -1;
        Gain bestGain;
        for (int facility = 0; facility < problem.facilityCount(); ++facility) {
            Gain gain = GainOfOpening(problem, facility, serving);
            // A negative saving is accepted while someone new is served; on equal gains the lowest
            // index wins.
            if (!open[facility] && (gain.newlyServed > 0 || gain.saving > 0) &&
                (best < 0 || gain > bestGain)) {
                best = facility;
                bestGain = gain;
            }
        }
        if (best < 0) {
            break;
        }
        open[best] = true;
        for (const Arc& arc : problem.facilityArcs(best)) {
            serving[arc.index] = std::min(serving[arc.index], arc.cost);
        }
    }
    std::vector<int> result;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        if (open[facility]) {
            result.push_back(facility + 1);
        }
    }
    return result;
}

Cost CostOrUnserved(const Problem& problem, const std::vector<int>& openFacilities) {
    return SolutionCost(problem, openFacilities).value_or(Unserved);
}

// The neighbours of a solution: each one without one facility, with one more, or with one
// swapped for another.
std::vector<std::vector<int>> Neighbours(const Problem& problem, const std::vector<int>& current) {
    std::vector<int> closed;
    for (int facility = 1; facility <= problem.facilityCount(); ++facility) {
        if (!std::ranges::binary_search(current, facility)) {
            closed.push_back(facility);
        }
    }
    std::vector<std::vector<int>> result;
    // The last round, drop == current.size(), removes nothing and yields the pure additions. With
    // facilities 1 to 3 and current {2}, the result is {}, {1}, {3}, {1,2}, {2,3}.
    for (std::size_t drop = 0; drop <= current.size(); ++drop) {
        std::vector<int> base = current;
        if (drop < current.size()) {
            base.erase(base.begin() + static_cast<std::ptrdiff_t>(drop));
            result.push_back(base);
        }
        for (int added : closed) {
            std::vector<int> candidate = base;
            candidate.insert(std::ranges::upper_bound(candidate, added), added);
            result.push_back(std::move(candidate));
        }
    }
    return result;
}

}  // namespace

Solution GreedyLocalSearch(const Problem& problem) {
    Solution solution{GreedyOpening(problem), 0};
    solution.cost = CostOrUnserved(problem, solution.openFacilities);
    for (bool improved = true; improved;) {
        improved = false;
        for (auto& candidate : Neighbours(problem, solution.openFacilities)) {
            Cost cost = CostOrUnserved(problem, candidate);
            if (cost < solution.cost) {
                solution = {std::move(candidate), cost};
                improved = true;
                // The remaining candidates are neighbours of the replaced solution, so the list is
                // built anew. Strictly falling costs guarantee an end.
                break;
            }
        }
    }
    return solution;
}

}  // namespace uflgen::solver
