#include "family_generators.h"

#include "family_draws.h"

namespace uflgen {

// The connection costs first, facility-major (the upper triangle, diagonal included, where the
// matrix is symmetric), then the opening costs: instances that differ in fixed alone share their
// connection costs.
void GenerateUniform(const FamilyParameters& parameters, InstanceCode code,
                     FamilyInstance& instance) {
    Xoshiro256StarStar source = FamilySource(Family::Uniform, code);
    const CostDraw cost(parameters.cost);
    const std::size_t clients = static_cast<std::size_t>(parameters.m);
    std::int32_t* const costs = instance.costs.data();
    for (std::size_t facility = 0; facility < static_cast<std::size_t>(parameters.n); ++facility) {
        std::int32_t* const row = costs + facility * clients;
        if (!parameters.symmetric) {
            for (std::size_t client = 0; client < clients; ++client) {
                row[client] = cost(source);
            }
            continue;
        }
        for (std::size_t client = facility; client < clients; ++client) {
            row[client] = costs[client * clients + facility] = cost(source);
        }
    }
    DrawOpeningCosts(source, parameters.fixed, instance.fixedCosts);
}

}  // namespace uflgen
