/*
 * Pins the generated 100 x 100 matrix: one code against known entries, then the shape of each row
 * over some two thousand codes, then that the code alone decides the result. FiniteEntries reduces
 * a row to its available clients, and the first two tests work on that. The last two compare whole
 * matrices, and the final one also compares the state in which each random source is left.
 */
#include <uflgen/generation/cost_matrix.h>

#include <gtest/gtest.h>

#include <map>

namespace uflgen {
namespace {

// The map is ordered by client, so its last entry is the highest client that the facility serves.
std::map<int, int> FiniteEntries(const CostMatrix& matrix, int facility) {
    std::map<int, int> entries;
    for (int client = 1; client <= ClientCount; ++client) {
        if (IsFinite(matrix.cost(facility, client))) {
            entries[client] = matrix.cost(facility, client);
        }
    }
    return entries;
}

TEST(GenerateCostMatrix, Code331MatchesTheWorkedExample) {
    GenerateCostMatrix(331, GlobalCostMatrix);
    const std::map<int, int> row1 = {{4, 1},  {8, 0},  {26, 4}, {38, 4}, {39, 3},
                                     {57, 3}, {68, 0}, {72, 0}, {82, 0}, {91, 2}};
    EXPECT_EQ(FiniteEntries(GlobalCostMatrix, 1), row1);
    // The comparison above shows only that the other clients are not finite; this loop pins the
    // exact value they hold.
    for (int client = 1; client <= ClientCount; ++client) {
        if (!row1.contains(client)) {
            EXPECT_EQ(GlobalCostMatrix.cost(1, client), InfiniteCost) << "client " << client;
        }
    }
    auto lastRow = FiniteEntries(GlobalCostMatrix, FacilityCount);
    // Dereferencing rbegin of an empty map is undefined, so an empty row has to stop the test
    // here.
    ASSERT_FALSE(lastRow.empty());
    EXPECT_EQ(*lastRow.rbegin(), (std::pair<const int, int>{90, 0}));
}

TEST(GenerateCostMatrix, EveryRowHasTenSmallCostsAndTheRestInfinite) {
    CostMatrix matrix;
    std::vector<InstanceCode> codes = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX};
    for (InstanceCode code = -1000; code < 1000; ++code) {
        // Spreads the codes over a wide range without overflow: the largest product in size, 1000
        // * 1000003 = 1000003000, fits in 32 bits.
        codes.push_back(code * 1000003);
    }
    for (InstanceCode code : codes) {
        GenerateCostMatrix(code, matrix);
        int infinite = 0;
        for (int facility = 1; facility <= FacilityCount; ++facility) {
            auto entries = FiniteEntries(matrix, facility);
            ASSERT_EQ(entries.size(), 10u) << "code " << code << " facility " << facility;
            for (auto [client, cost] : entries) {
                ASSERT_GE(cost, 0) << "code " << code;
                ASSERT_LE(cost, 4) << "code " << code;
            }
        }
        // Ten finite costs in each of 100 rows leave 100 * 90 = 9000 cells, and each must hold
        // exactly InfiniteCost.
        for (std::int32_t cost : matrix.cells()) {
            infinite += cost == InfiniteCost;
        }
        ASSERT_EQ(infinite, 9000) << "code " << code;
    }
}

TEST(GenerateCostMatrix, DependsOnTheCodeAloneWhateverRanBefore) {
    CostMatrix first;
    GenerateCostMatrix(331, first);

    // Leaves old contents in the matrix and moves the random source on, so that anything carried
    // over into the second run of 331 would show.
    CostMatrix second;
    std::fill(second.cells().begin(), second.cells().end(), 7);
    GenerateCostMatrix(-5, second);
    SeedRandom(12345);
    NextUniform();
    GenerateCostMatrix(331, second);
    EXPECT_EQ(first, second);

    // A neighbouring code must give another matrix; otherwise the equality above would prove
    // nothing.
    GenerateCostMatrix(332, second);
    EXPECT_NE(first, second);
}

TEST(GenerateCostMatrix, OwnSourceGivesTheSameInstanceAsTheProcessWideOne) {
    for (InstanceCode code : {331, 0, -1, INT32_MAX}) {
        CostMatrix shared;
        CostMatrix own;
        RandomSource source;
        GenerateCostMatrix(code, shared);
        GenerateCostMatrix(code, own, source);
        EXPECT_EQ(shared, own) << "code " << code;
        // Equal end states show that both overloads advanced their source alike, not just that the
        // costs agree.
        EXPECT_EQ(source.state(), GlobalRandomSource.state()) << "code " << code;
    }
}

}  // namespace
}  // namespace uflgen
