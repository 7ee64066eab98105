/*
 * Checks ComputeInstanceStats in two ways. Hand-made matrices, started from EmptyMatrix, have
 * totals, histogram and extremes that can be counted by eye. Generated matrices are instead
 * recounted client by client with ServingFacilities, which reads the cells directly and so does
 * not depend on the statistics under test.
 */
#include <uflgen/formats/instance_stats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace uflgen {
namespace {

// Fills every cell with InfiniteCost, so the only finite entries are those a test then writes
// itself.
CostMatrix EmptyMatrix() {
    CostMatrix matrix;
    std::fill(matrix.cells().begin(), matrix.cells().end(), InfiniteCost);
    return matrix;
}

TEST(InstanceStats, HandMadeMatrix) {
    CostMatrix matrix = EmptyMatrix();
    for (int client = 1; client <= 5; ++client) {
        matrix.cost(1, client) = client - 1;  // costs 0 .. 4
    }
    matrix.cost(2, 1) = 4;
    matrix.cost(2, 3) = InfiniteCost;
    matrix.cost(2, 7) = InfiniteCost - 1;  // finite, though outside the generated costs
    // A value above InfiniteCost must count as unavailable too, so client 8 stays in the unserved
    // list below.
    matrix.cost(3, 8) = InfiniteCost + 1;

    const InstanceStats stats = ComputeInstanceStats(matrix);
    EXPECT_EQ(stats.finiteEntries, 7);
    // Cost 4 occurs twice, at (1, 5) and (2, 1). The bins add up to 6 against 7 finite entries,
    // because client 7's cost has no bin.
    EXPECT_EQ(stats.costHistogram, (std::array<int, 5>{1, 1, 1, 1, 2}));
    std::vector<int> unserved = {6};
    for (int client = 8; client <= 100; ++client) {
        unserved.push_back(client);
    }
    EXPECT_EQ(stats.unservedClients, unserved);
    EXPECT_FALSE(stats.feasible());
    EXPECT_EQ(stats.leastServed.client, 6);
    EXPECT_EQ(stats.leastServed.facilities, 0);
    EXPECT_EQ(stats.mostServed.client, 1);
    EXPECT_EQ(stats.mostServed.facilities, 2);
}

TEST(InstanceStats, TiesGoToTheLowestClient) {
    CostMatrix matrix = EmptyMatrix();
    for (int client = 1; client <= ClientCount; ++client) {
        matrix.cost(1, client) = 2;
    }
    // Client 40 now has two facilities, client 60 three and client 90 two; the other 97 clients
    // tie at one, and client 1 must win that tie.
    matrix.cost(2, 40) = 0;
    matrix.cost(2, 60) = 0;
    matrix.cost(3, 60) = 1;
    matrix.cost(3, 90) = 1;
    const InstanceStats stats = ComputeInstanceStats(matrix);
    EXPECT_TRUE(stats.feasible());
    EXPECT_EQ(stats.leastServed.client, 1);
    EXPECT_EQ(stats.leastServed.facilities, 1);
    EXPECT_EQ(stats.mostServed.client, 60);
    EXPECT_EQ(stats.mostServed.facilities, 3);
}

int ServingFacilities(const CostMatrix& matrix, int client) {
    int count = 0;
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        count += IsFinite(matrix.cost(facility, client)) ? 1 : 0;
    }
    return count;
}

TEST(InstanceStats, GeneratedInstances) {
    struct Case {
        InstanceCode code;
        std::vector<int> unserved;
    };
    // Client 90 of code 32 is in no row: see the direct check below.
    const Case cases[] = {{331, {}}, {-1, {}}, {0, {}}, {32, {90}}};
    // One matrix serves all cases, so finite cells left over from the previous code would upset
    // the counts of 1000.
    CostMatrix matrix;
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        GenerateCostMatrix(c.code, matrix);
        for (int client : c.unserved) {
            ASSERT_EQ(ServingFacilities(matrix, client), 0);
        }
        const InstanceStats stats = ComputeInstanceStats(matrix);
        EXPECT_EQ(stats.finiteEntries, 1000);
        // Equal to finiteEntries, so no finite cost lies outside the bins 0 to 4.
        EXPECT_EQ(std::accumulate(stats.costHistogram.begin(), stats.costHistogram.end(), 0), 1000);
        EXPECT_EQ(stats.unservedClients, c.unserved);
        EXPECT_EQ(stats.feasible(), c.unserved.empty());
        EXPECT_EQ(ServingFacilities(matrix, stats.leastServed.client),
                  stats.leastServed.facilities);
        EXPECT_EQ(ServingFacilities(matrix, stats.mostServed.client), stats.mostServed.facilities);
        for (int client = 1; client <= ClientCount; ++client) {
            const int count = ServingFacilities(matrix, client);
            EXPECT_GE(count, stats.leastServed.facilities);
            EXPECT_LE(count, stats.mostServed.facilities);
            // With the bounds above, a lower client must be strictly better served than
            // leastServed, which makes the reported client the first of any tie.
            if (client < stats.leastServed.client) {
                EXPECT_NE(count, stats.leastServed.facilities) << "client " << client;
            }
            if (client < stats.mostServed.client) {
                EXPECT_NE(count, stats.mostServed.facilities) << "client " << client;
            }
        }
    }
}

}  // namespace
}  // namespace uflgen
