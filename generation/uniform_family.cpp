#include "family_generators.h"

#include "family_draws.h"

namespace uflgen {

// The connection costs first, facility-major (the upper triangle, diagonal included, where the
// matrix is symmetric), then the opening costs: instances that differ in fixed alone share their
// connection costs.
void GenerateUniform(const FamilySpec& spec, InstanceCode code, FamilyInstance& instance) {
    Xoshiro256StarStar source = FamilySource(Family::Uniform, code);
    const std::size_t clients = static_cast<std::size_t>(spec.m);
    for (std::size_t facility = 0; facility < static_cast<std::size_t>(spec.n); ++facility) {
        const std::size_t first = spec.symmetric ? facility : 0;
        for (std::size_t client = first; client < clients; ++client) {
            const std::int32_t cost = DrawCost(source, spec.cost);
            instance.costs[facility * clients + client] = cost;
            if (spec.symmetric) {
                instance.costs[client * clients + facility] = cost;
            }
        }
    }
    DrawOpeningCosts(source, spec.fixed, instance.fixedCosts);
}

}  // namespace uflgen
