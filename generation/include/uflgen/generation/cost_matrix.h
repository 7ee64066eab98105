#pragma once

// One benchmark instance: the transportation costs between 100 facilities and 100 clients, and
// the fixed parameters every instance shares.

#include <array>
#include <cstdint>
#include <span>

#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/random_source.h>

namespace uflgen {

inline constexpr int FacilityCount = 100;
inline constexpr int ClientCount = 100;
inline constexpr int FiniteEntriesPerRow = 10;
inline constexpr int DensityPercent = FiniteEntriesPerRow * 100 / ClientCount;
inline constexpr std::int32_t LowestCost = 0;
inline constexpr std::int32_t HighestCost = 4;
// The opening cost of every facility; part of the model, never stored in the matrix or the file.
inline constexpr std::int32_t FixedOpeningCost = 3000;
// Marks a pair that is unavailable. An entry is finite when it is below this value.
inline constexpr std::int32_t InfiniteCost = 50000;

constexpr bool IsFinite(std::int32_t cost) { return cost < InfiniteCost; }

// Facility rows by client columns, row-major in one contiguous block. Facility and client
// numbers are 1-based, as they are shown and written; a new matrix holds zeros.
class CostMatrix {
public:
    std::int32_t& cost(int facility, int client) { return cells_[Index(facility, client)]; }
    std::int32_t cost(int facility, int client) const { return cells_[Index(facility, client)]; }

    std::span<std::int32_t, ClientCount> row(int facility) {
        return std::span<std::int32_t, ClientCount>(&cells_[Index(facility, 1)], ClientCount);
    }
    std::span<const std::int32_t, ClientCount> row(int facility) const {
        return std::span<const std::int32_t, ClientCount>(&cells_[Index(facility, 1)], ClientCount);
    }

    std::span<std::int32_t> cells() { return cells_; }
    std::span<const std::int32_t> cells() const { return cells_; }

    friend bool operator==(const CostMatrix&, const CostMatrix&) = default;

private:
    static constexpr int Index(int facility, int client) {
        return (facility - 1) * ClientCount + (client - 1);
    }

    std::array<std::int32_t, FacilityCount * ClientCount> cells_{};
};

// The process-wide matrix that the program generates into and saves from.
extern CostMatrix GlobalCostMatrix;

// Fills the whole matrix with the instance of the code, drawing from the process-wide source,
// which it seeds itself: the result depends on the code alone. Every row gets exactly
// FiniteEntriesPerRow costs in LowestCost .. HighestCost in distinct columns; all other entries
// are InfiniteCost. Never fails.
void GenerateCostMatrix(InstanceCode code, CostMatrix& matrix);

// The same instance drawn from a source of the caller's, for callers that generate on several
// threads at once. Leaves the source advanced past the draws it took.
void GenerateCostMatrix(InstanceCode code, CostMatrix& matrix, RandomSource& source);

}  // namespace uflgen
