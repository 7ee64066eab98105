#pragma once

// Plain reference computations on a dense matrix, sharing no code with the solver, to check
// its answers against.

#include <cstdint>
#include <optional>
#include <vector>

#include <uflgen/generation/instance.h>

namespace uflgen::solver {

using Matrix = std::vector<std::vector<std::int32_t>>;

// The dense matrix as an instance, cell by cell, InfiniteCost unavailable, without the
// solver's own conversion.
Instance DenseInstance(const std::vector<std::int64_t>& fixedCosts, const Matrix& costs);

// The cost of opening exactly the facilities (1-based), or nothing when a client is unserved.
std::optional<std::int64_t> EvaluateOpenSet(const Instance& instance, const std::vector<int>& open);

// The optimum over all 2^m sets of open facilities, or nothing when no set serves everyone.
std::optional<std::int64_t> EnumeratedOptimum(const Instance& instance);

// Every set of open facilities (1-based, ascending) that costs the optimum; none when no set
// serves everyone.
std::vector<std::vector<int>> EnumeratedOptimalSets(const Instance& instance);

}  // namespace uflgen::solver
