/*
 * Narrows a node in place by opening or closing free facilities whose status is already decided.
 * OpenForcedFacilities needs only the node's state, while the other two read penalties from the
 * last relaxation and do not recompute them as they fix facilities. Undoing the changes is left to
 * the caller, as CoverSearch does with a mark taken beforehand.
 */
#include "facility_fixing.h"

#include <algorithm>

#include "rounding_margins.h"

namespace uflgen::solver {

void OpenForcedFacilities(NodeState& node) {
    const Problem& problem = node.problem();
    for (bool opened = true; opened;) {
        opened = false;
        for (int client = 0; client < problem.clientCount(); ++client) {
            if (node.serving(client) != Unserved || node.freeOptions(client) != 1) {
                continue;
            }
            // Exactly one of these is free, so the first one found is the one the client needs.
            for (int facility : problem.clientFacilities(client)) {
                if (node.status(facility) == FacilityStatus::Free) {
                    node.open(facility);
                    opened = true;
                    break;
                }
            }
        }
    }
}

bool FixByCount(NodeState& node, const LagrangianBound& bound, int enough, int& needed) {
    for (int facility = 0; facility < node.problem().facilityCount(); ++facility) {
        if (node.status(facility) != FacilityStatus::Free) {
            continue;
        }
        if (bound.openingNeeds(facility, enough)) {
            node.close(facility);
        } else if (bound.closingNeeds(facility, enough)) {
            node.open(facility);
            // If 3 more were needed and two are opened here, 1 remains; the count stops at 0.
            needed = std::max(0, needed - 1);
        }
    }
    return !node.deadEnd();
}

bool FixByPenalties(NodeState& node, const LagrangianBound& bound, double lagrangianBound,
                    const Incumbent& incumbent) {
    for (int facility = 0; facility < node.problem().facilityCount(); ++facility) {
        if (node.status(facility) != FacilityStatus::Free) {
            continue;
        }
        // With a bound of 95, an opening penalty of 10 and an incumbent of 100, opening leads to
        // at least 105, so the facility closes.
        if (Prunes(lagrangianBound + bound.openingPenalty(facility), incumbent.value())) {
            node.close(facility);
        } else if (Prunes(lagrangianBound + bound.closingPenalty(facility), incumbent.value())) {
            node.open(facility);
        }
    }
    // Closing facilities can leave a client with none, so the node is checked again after the
    // pass.
    return !node.deadEnd();
}

}  // namespace uflgen::solver
