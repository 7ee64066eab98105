#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/solver/solver.h>

#include "enumeration.h"

namespace uflgen::solver {
namespace {

constexpr std::int32_t X = InfiniteCost;

// Solves with the given thread count and checks what every answer must satisfy: a proven
// status, and a reported value that the open facilities really cost. A node limit, where one is
// given, must not be reached.
SolveResult SolveAndCheck(const Problem& problem, const Instance& reference, int threads,
                          std::optional<std::int64_t> nodeLimit = std::nullopt) {
    SolveOptions options;
    options.threads = threads;
    options.nodeLimit = nodeLimit;
    SolveResult result = Solve(problem, options);
    EXPECT_NE(result.status, SolveStatus::TimeLimit);
    if (result.status == SolveStatus::Optimal) {
        EXPECT_EQ(result.lowerBound, result.value);
        EXPECT_TRUE(std::ranges::is_sorted(result.openFacilities));
        EXPECT_EQ(EvaluateOpenSet(reference, result.openFacilities), result.value);
    } else {
        EXPECT_FALSE(result.value.has_value());
    }
    return result;
}

SolveResult SolveAndCheck(const std::vector<Cost>& fixedCosts, const Matrix& costs,
                          int threads = 1) {
    return SolveAndCheck(Problem(fixedCosts, costs), DenseInstance(fixedCosts, costs), threads);
}

struct HandCase {
    std::string name;
    std::vector<Cost> fixedCosts;
    Matrix costs;
    std::optional<Cost> optimum;  // empty: infeasible
    // The open facilities when the optimum has only one such set; empty when it is a tie.
    std::optional<std::vector<int>> open;
};

TEST(Solve, FindsTheOptimumOfHandWorkedProblems) {
    const std::vector<HandCase> cases = {
        {"one facility, one client", {5}, {{3}}, 8, std::vector<int>{1}},
        {"no clients opens nothing", {4, 1}, {{}, {}}, 0, std::vector<int>{}},
        {"a client nobody serves", {1, 1}, {{0, X}, {2, X}}, std::nullopt, std::nullopt},
        // Facility 2 serves nobody; at cost 0 opening it ties with leaving it closed.
        {"a facility serving nobody", {3, 0, 3}, {{1, X}, {X, X}, {X, 2}}, 9, std::nullopt},
        {"cheap facilities all open",
         {1, 1, 1},
         {{0, 10, 10}, {10, 0, 10}, {10, 10, 0}},
         3,
         std::vector<int>{1, 2, 3}},
        {"dear facilities: one open",
         {100, 100, 100},
         {{0, 10, 10}, {10, 0, 10}, {10, 10, 0}},
         120,
         std::nullopt},
        // Facility 1 alone serves everyone (3 + 8) and a greedy start takes it, but 2 and 3
        // together cost 3 + 3.
        {"the widest facility is a trap",
         {3, 3, 3},
         {{2, 2, 2, 2}, {0, 0, X, X}, {X, X, 0, 0}},
         6,
         std::vector<int>{2, 3}},
        // Either 1 or 2 with 3: both cost 2 + 2 + 1 + 0 + 0.
        {"two optimal sets", {2, 2, 2}, {{1, X, 9}, {1, 5, X}, {X, 0, 0}}, 5, std::nullopt},
        {"a second facility pays for itself",
         {10, 10},
         {{0, 0, 9, 9}, {9, 9, 0, 0}},
         20,
         std::vector<int>{1, 2}},
        {"a second facility does not",
         {10, 10},
         {{0, 0, 4, 4}, {9, 9, 0, 0}},
         18,
         std::vector<int>{1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolveResult result = SolveAndCheck(c.fixedCosts, c.costs);
        EXPECT_EQ(result.status, c.optimum ? SolveStatus::Optimal : SolveStatus::Infeasible);
        EXPECT_EQ(result.value, c.optimum);
        if (c.open) {
            EXPECT_EQ(result.openFacilities, *c.open);
        }
    }
}

// Random dense instances, with unavailable pairs, zero costs, equal costs and clients that no
// facility serves, for unequal fixed costs from free to dearer than any transportation, in
// whole numbers and with up to 12 decimals (costs up to 10^13 units), as files hold them.
TEST(Solve, MatchesEnumerationOnRandomSmallProblems) {
    std::mt19937_64 random(12345);
    const std::array<Cost, 4> units = {1, 1'000, 100'000, 1'000'000'000'000};
    int infeasible = 0;
    for (int trial = 0; trial < 1200; ++trial) {
        const Cost unit = units[trial % units.size()];
        Instance instance;
        const int facilities = 1 + trial % 13;
        instance.clientCount = 1 + (trial * 7) % 17;
        instance.decimals = static_cast<int>(std::log10(static_cast<double>(unit)) + 0.5);
        // Every third trial draws whole units from 0 to 2 only, so that ties are common.
        const Cost step = trial % 3 == 0 ? unit : 1;
        std::uniform_int_distribution<Cost> cost(0, (trial % 3 == 0 ? 2 : 9) * unit / step);
        std::uniform_int_distribution<Cost> fixed(0, (trial % 4) * 15 * unit);
        std::bernoulli_distribution available(0.2 + 0.1 * (trial % 5));
        for (int i = 0; i < facilities; ++i) {
            instance.fixedCosts.push_back(fixed(random));
            for (int j = 0; j < instance.clientCount; ++j) {
                const Cost drawn = cost(random) * step;
                instance.costs.push_back(available(random) ? drawn : UnavailablePair);
            }
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        auto expected = EnumeratedOptimum(instance);
        infeasible += !expected;
        EXPECT_EQ(SolveAndCheck(Problem(instance), instance, 1 + trial % 3).value, expected);
    }
    EXPECT_GT(infeasible, 10);  // the table must include infeasible problems
}

// The most nodes that one thread of a search of the instance visits, if it decides only the m
// facilities that serve someone: every node it counts holds a solution, the children of a node
// split its solutions, and each branching fixes a facility, so its tree has at most m + 1 levels
// of at most 2^m nodes. The search of covers walks such a tree too, and each split of a tree's
// top counts the nodes it splits once more, when they are taken as units: four trees at most.
std::int64_t MostNodes(const Instance& instance) {
    int serving = 0;
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        bool servesSomeone = false;
        for (int client = 1; client <= instance.clientCount; ++client) {
            servesSomeone = servesSomeone || instance.cost(facility, client) != UnavailablePair;
        }
        serving += servesSomeone;
    }
    return 4 * (serving + 1) * (std::int64_t{1} << serving);
}

// Random small problems of the kinds that once kept a search going for ever: opening costs of
// 0, of a few units (0.035 at three decimals), equal and unequal; facilities that serve nobody;
// costs in whole units or decimals, up to 10^16 units, where a bound's rounding error is worth
// several units. Each must end, within the nodes that no search of the facilities that serve
// someone passes, with the optimum of enumeration.
TEST(Solve, EndsWithTheOptimumOnProblemsOfFreeAndTinyOpeningCosts) {
    struct Scale {
        int decimals;
        Cost mostUnits;  // the dearest pair, in whole units
    };
    const std::array<Scale, 6> scales = {
        {{0, 9}, {3, 9}, {3, 9'999}, {3, 999'999}, {6, 999'999}, {12, 9'999}}};
    std::mt19937_64 random(2718);
    int withIdleFacilities = 0;
    for (int trial = 0; trial < 480; ++trial) {
        const Scale scale = scales[trial / 4 % scales.size()];
        const Cost unit = TimesPowerOfTen(1, scale.decimals).value();
        const Cost dearest = scale.mostUnits * unit;
        // Every other trial draws whole units only, as a file of whole costs read at the
        // decimals of its opening cost holds them.
        const Cost step = trial % 2 == 0 ? unit : 1;
        std::uniform_int_distribution<Cost> cost(0, dearest / step);
        std::uniform_int_distribution<Cost> opening(0, dearest);
        std::bernoulli_distribution available(0.7);
        const int serving = std::uniform_int_distribution(1, 6)(random);
        const int idle = trial % 3 == 0 ? 0 : std::uniform_int_distribution(2, 6)(random);
        Instance instance;
        instance.decimals = scale.decimals;
        instance.clientCount = std::uniform_int_distribution(1, 8)(random);
        const Cost tiny = scale.decimals >= 3 ? 35 * unit / 1000 : 1;
        const Cost equal = opening(random);
        for (int facility = 0; facility < serving + idle; ++facility) {
            const std::array<Cost, 4> openings = {0, tiny, equal, opening(random)};
            instance.fixedCosts.push_back(openings[trial % 4]);
            for (int client = 0; client < instance.clientCount; ++client) {
                const bool pair = facility < serving && available(random);
                instance.costs.push_back(pair ? cost(random) * step : UnavailablePair);
            }
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        withIdleFacilities += idle > 0;
        EXPECT_EQ(
            SolveAndCheck(Problem(instance), instance, 1 + trial % 2, MostNodes(instance)).value,
            EnumeratedOptimum(instance));
    }
    EXPECT_GT(withIdleFacilities, 200);
}

// Copies of one facility that opens for 0.035: the root's bound is the optimum, which opens one
// copy, and opening any other copy adds 0.035 to it, so every other copy closes by its penalty at
// the root, at any number of decimals. A margin of a share of the bound passes 0.035 on the large
// values of many decimals, and then the copies are branched on.
TEST(Solve, ClosesTheCopiesOfAFacilityAtTheRootAtAnyScale) {
    for (int decimals : {3, 6, 9, 12}) {
        SCOPED_TRACE(std::to_string(decimals) + " decimals");
        const Cost unit = TimesPowerOfTen(1, decimals).value();
        Instance instance;
        instance.decimals = decimals;
        instance.clientCount = 5;
        for (int copy = 0; copy < 12; ++copy) {
            instance.fixedCosts.push_back(35 * unit / 1000);
            for (int client = 0; client < instance.clientCount; ++client) {
                instance.costs.push_back((client + 1) * unit + client);
            }
        }
        SolveResult result = SolveAndCheck(Problem(instance), instance, 1);
        EXPECT_EQ(result.value, 15 * unit + 35 * unit / 1000 + 10);
        EXPECT_EQ(result.nodes, 1);
    }
}

// The fewest facilities that serve every client, whatever they cost.
std::optional<std::int64_t> FewestCovering(const Matrix& costs) {
    Matrix free = costs;
    for (auto& row : free) {
        std::ranges::replace_if(
            row, [](std::int32_t cost) { return IsFinite(cost); }, 0);
    }
    return EnumeratedOptimum(DenseInstance(std::vector<Cost>(costs.size(), 1), free));
}

// Small problems of the generated instances' kind: every facility serves a few clients at a
// cost from 0 to 4 and costs far more to open than any transportation, so the optimum is the
// cheapest of the smallest covers and the search leans on the count of facilities needed. In
// every other trial the fixed costs differ, from 5 to 300, so that the cheapest solution often
// opens more facilities than the fewest that serve everyone, which the search proves first.
TEST(Solve, MatchesEnumerationOnRandomSmallCoveringProblems) {
    std::mt19937 random(2024);
    int largerThanFewest = 0;
    for (int trial = 0; trial < 400; ++trial) {
        int facilities = 6 + trial % 9;
        int clients = 8 + (trial * 5) % 13;
        int served = 2 + trial % 4;
        std::uniform_int_distribution<int> client(0, clients - 1);
        std::uniform_int_distribution<int> cost(0, 4);
        std::uniform_int_distribution<Cost> unequalFixed(5, 300);
        std::vector<Cost> fixedCosts(facilities, 300);
        if (trial % 2 == 1) {
            std::ranges::generate(fixedCosts, [&] { return unequalFixed(random); });
        }
        Matrix costs(facilities, std::vector<std::int32_t>(clients, X));
        for (int i = 0; i < facilities; ++i) {
            for (int k = 0; k < served; ++k) {
                costs[i][client(random)] = cost(random);
            }
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        SolveResult result = SolveAndCheck(fixedCosts, costs, 1 + trial % 2);
        EXPECT_EQ(result.value, EnumeratedOptimum(DenseInstance(fixedCosts, costs)));
        std::optional<std::int64_t> fewest = FewestCovering(costs);
        largerThanFewest +=
            fewest && static_cast<std::int64_t>(result.openFacilities.size()) > *fewest;
    }
    EXPECT_GT(largerThanFewest, 15);  // the table must include optima beyond the smallest covers
}

// Corners of generated instances: the first facilities, each at the real opening cost, with
// the clients they serve. Many covers of equal size compete on transportation cost.
TEST(Solve, MatchesEnumerationOnCornersOfInstances) {
    CostMatrix matrix;
    for (InstanceCode code : {331, 0, -5, 77777}) {
        GenerateCostMatrix(code, matrix);
        for (int facilities : {6, 10, 14}) {
            SCOPED_TRACE("code " + std::to_string(code) + ", " + std::to_string(facilities) +
                         " facilities");
            Matrix costs(facilities);
            for (int client = 1; client <= ClientCount; ++client) {
                bool served = false;
                for (int facility = 1; facility <= facilities; ++facility) {
                    served = served || IsFinite(matrix.cost(facility, client));
                }
                for (int facility = 1; served && facility <= facilities; ++facility) {
                    costs[facility - 1].push_back(matrix.cost(facility, client));
                }
            }
            std::vector<Cost> fixedCosts(facilities, FixedOpeningCost);
            EXPECT_EQ(SolveAndCheck(fixedCosts, costs, 2).value,
                      EnumeratedOptimum(DenseInstance(fixedCosts, costs)));
        }
    }
}

}  // namespace
}  // namespace uflgen::solver
