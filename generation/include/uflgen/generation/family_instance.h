#pragma once

// One instance of a family, of any size up to MostPairs pairs: an opening cost per facility and
// a dense matrix of connection costs at 4 bytes a pair, and nothing else, so that an instance
// takes no more memory than its matrix. The public CostMatrix stays the standard family's
// 100 x 100 type at its defaults.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

struct FamilyInstance {
    // Marks an unavailable pair; every cost of every family is below it (at most MostCost).
    static constexpr std::int32_t Unavailable = std::numeric_limits<std::int32_t>::max();

    std::vector<std::int32_t> fixedCosts;  // index facility - 1
    int clientCount = 0;
    // Facility-major: costs[(facility - 1) * clientCount + client - 1], or Unavailable.
    std::vector<std::int32_t> costs;

    int facilityCount() const { return static_cast<int>(fixedCosts.size()); }
    std::int32_t cost(int facility, int client) const {
        return costs[static_cast<std::size_t>(facility - 1) * clientCount + (client - 1)];
    }
    std::span<const std::int32_t> row(int facility) const {
        return std::span(costs).subspan(static_cast<std::size_t>(facility - 1) * clientCount,
                                        clientCount);
    }

    friend bool operator==(const FamilyInstance&, const FamilyInstance&) = default;
};

// The instance of the code in the parameters' family, as docs/families.md gives it draw by draw.
// Raises what CheckFamilyParameters raises before anything is allocated.
FamilyInstance GenerateFamilyInstance(const FamilyParameters& parameters, InstanceCode code);
// The same into `instance`, whose memory is used again where it is large enough: for a series,
// which makes many instances of one size on each thread.
void GenerateFamilyInstance(const FamilyParameters& parameters, InstanceCode code,
                            FamilyInstance& instance);

// The same instance for the solver and the formats: whole numbers, Unavailable pairs
// UnavailablePair. One pass over the matrix.
Instance ToInstance(const FamilyInstance& instance);

}  // namespace uflgen
