#include <uflgen/generation/cost_matrix.h>

#include "standard_row.h"

namespace uflgen {

CostMatrix GlobalCostMatrix;

void GenerateCostMatrix(InstanceCode code, CostMatrix& matrix) {
    GenerateCostMatrix(code, matrix, GlobalRandomSource);
}

void GenerateCostMatrix(InstanceCode code, CostMatrix& matrix, RandomSource& source) {
    // Drawing from a local copy keeps the state in a register: stores into the matrix could
    // otherwise alias it and force a reload on every draw.
    RandomSource local = source;
    local.Seed(code);
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        DrawStandardRow(local, matrix.row(facility), FiniteEntriesPerRow, LowestCost, HighestCost,
                        InfiniteCost);
    }
    source = local;
}

}  // namespace uflgen
