#pragma once

// What the uniform and euclidean families share: the seed of their source and their last draws,
// an opening cost per facility.

#include <span>

#include <uflgen/generation/family_spec.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/xoshiro256.h>

namespace uflgen {

// Each family has a stream of its own for the same code: the seed is the code's 32-bit pattern
// with the family's number above it (uniform 1, euclidean 2), so code -1 of uniform is seeded
// with 0x00000001FFFFFFFF.
inline Xoshiro256StarStar FamilySource(Family family, InstanceCode code) {
    const std::uint64_t stream = family == Family::Uniform ? 1 : 2;
    return Xoshiro256StarStar((stream << 32) | static_cast<std::uint32_t>(code));
}

inline std::int32_t DrawCost(Xoshiro256StarStar& source, CostRange range) {
    return static_cast<std::int32_t>(source.Between(range.lowest, range.highest));
}

// Facility 1 first, each a whole number drawn in fixed's range.
inline void DrawOpeningCosts(Xoshiro256StarStar& source, CostRange fixed,
                             std::span<std::int32_t> fixedCosts) {
    for (std::int32_t& cost : fixedCosts) {
        cost = DrawCost(source, fixed);
    }
}

}  // namespace uflgen
