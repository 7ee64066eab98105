#include "work_unit.h"

#include <utility>

#include "lagrangian_bound.h"

namespace uflgen::solver {
namespace {

// A facility that serves no client could only add its cost to a solution, and one that costs
// nothing to open could only lower what its clients pay: some optimal solution closes the one
// and opens the other. Left free, either may double the tree, since no bound tells its two
// children apart.
FacilityStatus RootStatus(const Problem& problem, int facility) {
    if (problem.facilityArcs(facility).empty()) {
        return FacilityStatus::Closed;
    }
    return problem.fixedCost(facility) == 0 ? FacilityStatus::Open : FacilityStatus::Free;
}

}  // namespace

WorkUnit RootUnit(const Problem& problem) {
    std::vector<FacilityStatus> statuses;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        statuses.push_back(RootStatus(problem, facility));
    }
    return {std::move(statuses),
            LagrangianBound::CoveringStart(problem),
            LagrangianBound::CostStart(problem),
            RootIterations,
            {}};
}

}  // namespace uflgen::solver
