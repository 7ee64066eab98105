#pragma once

// The two kinds of instance that the writers and the statistics read in place: an Instance, costs
// of 8 bytes at its decimals, and a FamilyInstance, whole costs of 4 bytes. Both hold fixedCosts,
// clientCount, facilityCount() and cost(facility, client); these say the rest.

#include <cstdint>

#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

inline int DecimalsOf(const Instance& instance) { return instance.decimals; }
inline int DecimalsOf(const FamilyInstance&) { return 0; }
inline bool IsAvailable(const Instance&, ScaledCost cost) { return cost != UnavailablePair; }
inline bool IsAvailable(const FamilyInstance&, std::int32_t cost) {
    return cost != FamilyInstance::Unavailable;
}

}  // namespace uflgen
