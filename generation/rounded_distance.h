#pragma once

// The cost of a pair in the euclidean family: the whole number nearest to the distance of two
// whole points, found from its square alone, so that it is the same on every machine.

#include <cmath>
#include <cstdint>

namespace uflgen {

// The whole number nearest to the square root of squared (below 2^52): r = isqrt(squared), the
// largest r with r * r <= squared, and r + 1 where squared > r * r + r, that is where the root
// is at least r + 1/2. The root of a whole number never lies halfway, so there is no tie.
inline std::int64_t NearestRoot(std::uint64_t squared) {
    // The double's root is within an ulp of the true root, and a whole root's neighbours are far
    // further than that apart at these sizes; the two corrections make the floor exact anyway.
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(squared)));
    if (root * root > squared) {
        --root;
    } else if ((root + 1) * (root + 1) <= squared) {
        ++root;
    }
    return static_cast<std::int64_t>(root + (squared > root * root + root ? 1 : 0));
}

// Of the points (x1, y1) and (x2, y2).
inline std::int64_t RoundedDistance(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                    std::int64_t y2) {
    const std::int64_t dx = x1 - x2;
    const std::int64_t dy = y1 - y2;
    return NearestRoot(static_cast<std::uint64_t>(dx * dx + dy * dy));
}

}  // namespace uflgen
