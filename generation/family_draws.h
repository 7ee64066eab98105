#pragma once

// What the uniform and euclidean families share: the seed of their source and their last draws,
// an opening cost per facility.

#include <span>

#include <uflgen/generation/family_parameters.h>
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

// A whole number in a range by Xoshiro256StarStar::Between, with the range copied out of the
// family's parameters: stores into the matrix could alias theirs and force a reload on every draw.
class CostDraw {
public:
    explicit CostDraw(WholeRange range) : lowest_(range.lowest), highest_(range.highest) {}

    std::int32_t operator()(Xoshiro256StarStar& source) const {
        return static_cast<std::int32_t>(source.Between(lowest_, highest_));
    }

private:
    std::int64_t lowest_;
    std::int64_t highest_;
};

// Facility 1 first, each a whole number drawn in fixed's range.
inline void DrawOpeningCosts(Xoshiro256StarStar& source, WholeRange fixed,
                             std::span<std::int32_t> fixedCosts) {
    const CostDraw draw(fixed);
    for (std::int32_t& cost : fixedCosts) {
        cost = draw(source);
    }
}

}  // namespace uflgen
