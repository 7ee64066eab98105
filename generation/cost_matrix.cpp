#include <uflgen/generation/cost_matrix.h>

#include <algorithm>

namespace uflgen {

CostMatrix GlobalCostMatrix;

void GenerateCostMatrix(InstanceCode code, CostMatrix& matrix) {
    GenerateCostMatrix(code, matrix, GlobalRandomSource);
}

// The stream is consumed strictly as client, (redrawn client, ...), cost, facility after facility;
// any other order would name different instances by the same codes.
void GenerateCostMatrix(InstanceCode code, CostMatrix& matrix, RandomSource& source) {
    // Drawing from a local copy keeps the state in a register: stores into the matrix could
    // otherwise alias it and force a reload on every draw.
    RandomSource local = source;
    local.Seed(code);
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        auto row = matrix.row(facility);
        std::fill(row.begin(), row.end(), InfiniteCost);
        for (int picked = 0; picked < FiniteEntriesPerRow; ++picked) {
            int client;
            do {
                client = local.NextIndex(ClientCount);
            } while (IsFinite(row[client]));
            row[client] = LowestCost + local.NextIndex(HighestCost - LowestCost + 1);
        }
    }
    source = local;
}

}  // namespace uflgen
