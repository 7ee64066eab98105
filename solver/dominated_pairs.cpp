#include "dominated_pairs.h"

#include <limits>
#include <vector>

namespace uflgen::solver {
namespace {

// The two cheapest ways to serve a client by opening one more facility, so that the cheapest
// other than any one facility is at hand.
struct Cheapest {
    Cost first = std::numeric_limits<Cost>::max();
    int firstFacility = -1;
    Cost second = std::numeric_limits<Cost>::max();

    void offer(Cost cost, int facility) {
        if (cost < first) {
            second = first;
            first = cost;
            firstFacility = facility;
        } else if (cost < second) {
            second = cost;
        }
    }
    Cost otherThan(int facility) const { return facility == firstFacility ? second : first; }
};

bool Dominated(const std::vector<Cheapest>& cheapest, int facility, const Arc& arc) {
    return arc.cost > cheapest[arc.index].otherThan(facility);
}

}  // namespace

std::optional<Problem> WithoutDominatedPairs(const Problem& problem) {
    std::vector<Cheapest> cheapest(problem.clientCount());
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        for (const Arc& arc : problem.facilityArcs(facility)) {
            // No overflow: a checked problem's costs add up to far less than the limit.
            cheapest[arc.index].offer(problem.fixedCost(facility) + arc.cost, facility);
        }
    }
    bool any = false;
    for (int facility = 0; facility < problem.facilityCount() && !any; ++facility) {
        for (const Arc& arc : problem.facilityArcs(facility)) {
            any = any || Dominated(cheapest, facility, arc);
        }
    }
    if (!any) {
        return std::nullopt;
    }
    Instance kept;
    kept.clientCount = problem.clientCount();
    kept.costs.assign(static_cast<std::size_t>(problem.facilityCount()) * problem.clientCount(),
                      UnavailablePair);
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        kept.fixedCosts.push_back(problem.fixedCost(facility));
        for (const Arc& arc : problem.facilityArcs(facility)) {
            if (!Dominated(cheapest, facility, arc)) {
                kept.costs[static_cast<std::size_t>(facility) * kept.clientCount + arc.index] =
                    arc.cost;
            }
        }
    }
    return Problem(kept);
}

}  // namespace uflgen::solver
