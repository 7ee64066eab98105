/*
 * Chooses what a node branches on by scanning its state and the scores of its last relaxation,
 * changing neither. While a client is unserved, clientToBranchOn picks one and childrenOf lists
 * its free facilities in branching order. Once all are served, facilityToBranchOn picks a facility
 * instead.
 */
#include "branching.h"

#include <algorithm>

namespace uflgen::solver {

// Returns -1 when no client is unserved. With 3, 2 and 2 free facilities and sums 9, 4 and 5,
// client 1 replaces client 0 on count, then client 2 replaces it on sum.
int BranchingRule::clientToBranchOn() const {
    int client = -1;
    double clientPenalty = 0;
    for (int candidate = 0; candidate < node_.problem().clientCount(); ++candidate) {
        if (node_.serving(candidate) != Unserved ||
            (client >= 0 && node_.freeOptions(candidate) > node_.freeOptions(client))) {
            continue;
        }
        double penalty = openingPenaltySum(candidate);
        // Larger counts were skipped above, so the sum decides only between equal counts; a full
        // tie keeps the lower number.
        if (client < 0 || node_.freeOptions(candidate) < node_.freeOptions(client) ||
            penalty > clientPenalty) {
            client = candidate;
            clientPenalty = penalty;
        }
    }
    return client;
}

// Over the client's free facilities.
double BranchingRule::openingPenaltySum(int client) const {
    double sum = 0;
    for (int facility : node_.problem().clientFacilities(client)) {
        if (node_.status(facility) == FacilityStatus::Free) {
            sum += bound_.openingPenalty(facility);
        }
    }
    return sum;
}

std::vector<int> BranchingRule::childrenOf(int client) const {
    std::vector<int> options;
    for (int facility : node_.problem().clientFacilities(client)) {
        if (node_.status(facility) == FacilityStatus::Free) {
            options.push_back(facility);
        }
    }
    // The sort is not stable, so facilities of equal reduced cost may come in either order.
    std::ranges::sort(
        options, [this](int a, int b) { return bound_.reducedCost(a) < bound_.reducedCost(b); });
    return options;
}

int BranchingRule::facilityToBranchOn() const {
    int chosen = -1;
    for (int facility = 0; facility < node_.problem().facilityCount(); ++facility) {
        if (node_.status(facility) == FacilityStatus::Free &&
            (chosen < 0 || bound_.reducedCost(facility) < bound_.reducedCost(chosen))) {
            chosen = facility;
        }
    }
    return chosen;
}

}  // namespace uflgen::solver
