#pragma once

// The finite entries of a matrix, as bits, for the writers that visit only those. The finite
// columns of a generated row are random, so testing the cells one by one mispredicts a branch
// for nearly every finite entry; the bits are found a block of cells at a time instead and
// visited in storage order by counting trailing zeros.

#include <array>
#include <bit>
#include <cstdint>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen {

class FiniteEntries {
public:
    explicit FiniteEntries(const CostMatrix& matrix);

    int count() const { return count_; }

    // Calls visit(client) for every finite entry of the facility's row, 1-based, by client.
    template <typename Visit>
    void ForEachInRow(int facility, Visit visit) const {
        const Row& row = rows_[facility - 1];
        for (std::size_t word = 0; word < row.size(); ++word) {
            for (std::uint64_t bits = row[word]; bits != 0; bits &= bits - 1) {
                visit(static_cast<int>(word * WordBits) + std::countr_zero(bits) + 1);
            }
        }
    }

private:
    static constexpr std::size_t WordBits = 64;
    // Bit c of the row is client c + 1.
    using Row = std::array<std::uint64_t, (ClientCount + WordBits - 1) / WordBits>;

    std::array<Row, FacilityCount> rows_{};
    int count_ = 0;
};

}  // namespace uflgen
