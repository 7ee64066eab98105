#include "family_generators.h"

#include <algorithm>
#include <span>

#include "standard_row.h"

namespace uflgen {

// Today's source and draws, facility after facility; the opening cost is one value, not drawn.
void GenerateStandard(const FamilyParameters& parameters, InstanceCode code,
                      FamilyInstance& instance) {
    RandomSource source;
    source.Seed(code);
    const std::span<std::int32_t> costs(instance.costs);
    for (int facility = 0; facility < parameters.n; ++facility) {
        DrawStandardRow(source, costs.subspan(std::size_t(facility) * parameters.m, parameters.m),
                        parameters.k, parameters.cost.lowest, parameters.cost.highest,
                        FamilyInstance::Unavailable);
    }
    std::ranges::fill(instance.fixedCosts, parameters.fixed.lowest);
}

}  // namespace uflgen
