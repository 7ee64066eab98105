/*
 * Checks what a Problem accepts and how it reads back, building it from fixed costs with a matrix
 * of rows, from an Instance, and from a generated CostMatrix. Malformed input must make the
 * constructor throw std::invalid_argument. Well-formed input is read back from both sides, as the
 * arcs of each facility and as the facilities of each client, and the two views must agree.
 * Facility and client indices given to a Problem count from 0.
 */
#include <uflgen/solver/problem.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace uflgen::solver {
namespace {

TEST(Problem, RefusesMalformedMatrices) {
    struct Case {
        std::string name;
        std::vector<Cost> fixedCosts;
        std::vector<std::vector<std::int32_t>> costs;
    };
    // Each case breaks one rule alone: the two with a negative cost have matching shapes, so only
    // a check of the sign can refuse them.
    const std::vector<Case> cases = {
        {"fewer rows than fixed costs", {1, 1}, {{0, 0}}},
        {"more rows than fixed costs", {1}, {{0}, {0}}},
        {"rows of different lengths", {1, 1}, {{0, 0}, {0}}},
        {"a negative fixed cost", {1, -1}, {{0}, {0}}},
        {"a negative transportation cost", {1, 1}, {{0}, {-1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Problem(c.fixedCosts, c.costs), std::invalid_argument);
    }
}

TEST(Problem, RefusesMalformedInstancesBeforeSizingAnything) {
    struct Case {
        std::string name;
        Instance instance;
    };
    // The fields are the fixed costs, the client count, the costs and the decimals. Two facilities
    // and 2 clients need 4 costs, and the second case gives 3. In the third, 10^19 passes the
    // signed 64-bit maximum of about 9.22 * 10^18, while 10^18 would still fit.
    const std::vector<Case> cases = {
        {"a negative number of clients", {{1}, -1, {}, 0}},
        {"fewer costs than pairs", {{1, 1}, 2, {0, 0, 0}, 0}},
        {"more decimals than 64 bits hold", {{1}, 1, {0}, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Problem{c.instance}, std::invalid_argument);
    }
}

TEST(Problem, KeepsOnlyTheAvailablePairsOfAnInstance) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    Problem problem(matrix);
    ASSERT_EQ(problem.facilityCount(), 100);
    ASSERT_EQ(problem.clientCount(), 100);
    EXPECT_EQ(problem.fixedCost(0), 3000);
    // Facility 1 of code 331 serves clients 4, 8, 26, 38, 39, 57, 68, 72, 82 and 91.
    std::vector<std::pair<int, Cost>> row1;
    for (const Arc& arc : problem.facilityArcs(0)) {
        row1.emplace_back(arc.index + 1, arc.cost);
    }
    const std::vector<std::pair<int, Cost>> expected = {
        {4, 1}, {8, 0}, {26, 4}, {38, 4}, {39, 3}, {57, 3}, {68, 0}, {72, 0}, {82, 0}, {91, 2}};
    EXPECT_EQ(row1, expected);
    // Counted from the clients' side, the pairs must come to the same total as from the
    // facilities': 100 facilities with 10 clients each make 1000.
    std::size_t fromClients = 0;
    for (int client = 0; client < problem.clientCount(); ++client) {
        fromClients += problem.clientFacilities(client).size();
    }
    EXPECT_EQ(fromClients, 1000u);
}

// The pairs are held in 32 bits while every cost fits and in 64 past that; either way they read
// back as they were given, each facility's ascending by client and each client's facilities
// ascending.
TEST(Problem, ReadsBackEveryCostInTheWidthItIsHeldIn) {
    constexpr Cost Most32 = 2147483647;
    struct Case {
        std::string name;
        Cost dearest;
        bool narrow;
    };
    const std::vector<Case> cases = {
        {"the most that 32 bits hold", Most32, true},
        {"one past it", Most32 + 1, false},
        {"far past it", Cost{1} << 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Instance instance;
        instance.fixedCosts = {7, 0};
        instance.clientCount = 3;
        // The costs run facility by facility: facility 0 has the dearest, none and 5, facility 1
        // has 0, 1 and none. Four pairs remain, and client 0 alone has both facilities.
        instance.costs = {c.dearest, UnavailablePair, 5, 0, 1, UnavailablePair};
        const Problem problem(instance);
        EXPECT_EQ(problem.costsAreNarrow(), c.narrow);
        std::vector<std::pair<int, Cost>> arcs;
        for (int facility = 0; facility < 2; ++facility) {
            for (const Arc& arc : problem.facilityArcs(facility)) {
                arcs.emplace_back(arc.index, arc.cost);
            }
        }
        const std::vector<std::pair<int, Cost>> expected = {{0, c.dearest}, {2, 5}, {0, 0}, {1, 1}};
        EXPECT_EQ(arcs, expected);
        const std::vector<std::vector<std::int32_t>> facilities = {{0, 1}, {1}, {0}};
        for (int client = 0; client < 3; ++client) {
            auto served = problem.clientFacilities(client);
            EXPECT_EQ(std::vector<std::int32_t>(served.begin(), served.end()), facilities[client]);
        }
        EXPECT_EQ(problem.pairCount(), 4);
    }
}

}  // namespace
}  // namespace uflgen::solver
