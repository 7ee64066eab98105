#pragma once

// Pairs that no optimal solution uses: a client never pays more at its facility than opening
// another facility and paying there would cost, f[k] + c[k][j], or that solution would improve
// by opening k. Dropping the pairs dearer than that for every k keeps every optimal solution and
// its value, and spares the search the many options they give: OR-Library's layout has no mark
// for an unavailable pair, so a converted instance lists them at a prohibitive cost.

#include <cstdint>
#include <optional>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

// How many pairs are dominated, counted without building anything.
std::int64_t DominatedPairCount(const Problem& problem);

// The problem without its dominated pairs, or nothing when it has none.
std::optional<Problem> WithoutDominatedPairs(const Problem& problem);

}  // namespace uflgen::solver
