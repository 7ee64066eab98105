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

// Per client, the two cheapest ways to serve it by opening one more facility.
std::vector<Cheapest> CheapestOpenings(const Problem& problem) {
    std::vector<Cheapest> cheapest(problem.clientCount());
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        for (const Arc& arc : problem.facilityArcs(facility)) {
            // No overflow: a checked problem's costs add up to far less than the limit.
            cheapest[arc.index].offer(problem.fixedCost(facility) + arc.cost, facility);
        }
    }
    return cheapest;
}

bool Dominated(const std::vector<Cheapest>& cheapest, int facility, const Arc& arc) {
    return arc.cost > cheapest[arc.index].otherThan(facility);
}

}  // namespace

std::int64_t DominatedPairCount(const Problem& problem) {
    const std::vector<Cheapest> cheapest = CheapestOpenings(problem);
    std::int64_t count = 0;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        for (const Arc& arc : problem.facilityArcs(facility)) {
            count += Dominated(cheapest, facility, arc) ? 1 : 0;
        }
    }
    return count;
}

std::optional<Problem> WithoutDominatedPairs(const Problem& problem) {
    if (DominatedPairCount(problem) == 0) {
        return std::nullopt;
    }
    const std::vector<Cheapest> cheapest = CheapestOpenings(problem);
    return problem.keeping(
        [&](int facility, const Arc& arc) { return !Dominated(cheapest, facility, arc); });
}

}  // namespace uflgen::solver
