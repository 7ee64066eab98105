#include "work_unit.h"

#include "lagrangian_bound.h"

namespace uflgen::solver {

WorkUnit RootUnit(const Problem& problem) {
    return {std::vector<FacilityStatus>(problem.facilityCount(), FacilityStatus::Free),
            LagrangianBound::CoveringStart(problem),
            LagrangianBound::CostStart(problem),
            RootIterations,
            {}};
}

}  // namespace uflgen::solver
