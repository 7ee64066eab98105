#pragma once

// Plain reference computations on a dense matrix, sharing no code with the solver, to check
// its answers against.

#include <cstdint>
#include <optional>
#include <vector>

namespace uflgen::solver {

using Matrix = std::vector<std::vector<std::int32_t>>;

// The cost of opening exactly the facilities (1-based), or nothing when a client is unserved.
std::optional<std::int64_t> EvaluateOpenSet(const std::vector<std::int64_t>& fixedCosts,
                                            const Matrix& costs, const std::vector<int>& open);

// The optimum over all 2^m sets of open facilities, or nothing when no set serves everyone.
std::optional<std::int64_t> EnumeratedOptimum(const std::vector<std::int64_t>& fixedCosts,
                                              const Matrix& costs);

}  // namespace uflgen::solver
