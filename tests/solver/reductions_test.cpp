// The reductions that the search makes before it branches keep the optimal value and at least
// one optimal solution: the dominated pairs dropped, the facilities decided at the root, the
// fixings by count and by penalty at the root and at its children, and the children's split of
// the root's solutions. On random small problems with many ties, whose optimal sets are all
// enumerated, and with an incumbent one above the optimum, so that every reduction must keep a
// solution that beats it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>

#include "dominated_pairs.h"
#include "enumeration.h"
#include "incumbent.h"
#include "tree_search.h"
#include "work_unit.h"
#include "workspace.h"

namespace uflgen::solver {
namespace {

struct RandomProblem {
    std::vector<Cost> fixedCosts;
    Matrix costs;
};

// Up to 9 facilities and 9 clients, costs and opening costs from few values so that optima tie,
// opening costs of 0 among them, and in every other problem a third of the pairs unavailable.
RandomProblem MakeRandomProblem(std::mt19937& random, int trial) {
    const int facilities = 1 + static_cast<int>(random() % 9);
    const int clients = 1 + static_cast<int>(random() % 9);
    RandomProblem problem;
    problem.costs.assign(facilities, std::vector<std::int32_t>(clients, InfiniteCost));
    for (int facility = 0; facility < facilities; ++facility) {
        problem.fixedCosts.push_back(static_cast<Cost>(random() % 9));
        for (int client = 0; client < clients; ++client) {
            if (trial % 2 == 0 || random() % 3 != 0) {
                problem.costs[facility][client] = static_cast<std::int32_t>(random() % 6);
            }
        }
    }
    for (int client = 0; client < clients; ++client) {
        problem.costs[random() % facilities][client] = static_cast<std::int32_t>(random() % 6);
    }
    return problem;
}

// The problem's pairs as a dense instance for the reference.
Instance ReferenceOf(const Problem& problem) {
    Instance instance;
    instance.clientCount = problem.clientCount();
    instance.costs.assign(static_cast<std::size_t>(problem.facilityCount()) * problem.clientCount(),
                          UnavailablePair);
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        instance.fixedCosts.push_back(problem.fixedCost(facility));
        for (const Arc& arc : problem.facilityArcs(facility)) {
            instance.costs[static_cast<std::size_t>(facility) * problem.clientCount() + arc.index] =
                arc.cost;
        }
    }
    return instance;
}

// Whether the open facilities (1-based) keep to the statuses.
bool Admits(const std::vector<FacilityStatus>& statuses, const std::vector<int>& open) {
    for (int facility = 0; facility < static_cast<int>(statuses.size()); ++facility) {
        const bool opened = std::ranges::binary_search(open, facility + 1);
        if ((statuses[facility] == FacilityStatus::Open && !opened) ||
            (statuses[facility] == FacilityStatus::Closed && opened)) {
            return false;
        }
    }
    return true;
}

bool SomeAdmits(const std::vector<WorkUnit>& units, const std::vector<std::vector<int>>& sets) {
    return std::ranges::any_of(units, [&](const WorkUnit& unit) {
        return std::ranges::any_of(sets,
                                   [&](const auto& open) { return Admits(unit.statuses, open); });
    });
}

// Calls test(problem) on `trials` random problems drawn from the seed, each traced by its number.
template <typename Test>
void OnRandomProblems(unsigned seed, int trials, Test test) {
    std::mt19937 random(seed);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const RandomProblem made = MakeRandomProblem(random, trial);
        const Problem problem(made.fixedCosts, made.costs);
        test(problem);
    }
}

TEST(Reductions, DroppingTheDominatedPairsKeepsAnOptimalSolution) {
    int reducedCount = 0;
    OnRandomProblems(7, 400, [&](const Problem& problem) {
        const std::optional<Problem> reduced = WithoutDominatedPairs(problem);
        if (!reduced) {
            return;
        }
        ++reducedCount;
        const Instance original = ReferenceOf(problem);
        const Instance kept = ReferenceOf(*reduced);
        const std::optional<std::int64_t> optimum = EnumeratedOptimum(original);
        EXPECT_EQ(EnumeratedOptimum(kept), optimum);
        const auto sets = EnumeratedOptimalSets(original);
        EXPECT_TRUE(std::ranges::any_of(
            sets, [&](const auto& open) { return EvaluateOpenSet(kept, open) == optimum; }));
    });
    EXPECT_GT(reducedCount, 100);
}

TEST(Reductions, TheRootAndItsChildrenKeepAnOptimalSolution) {
    int keptUnfound = 0;
    OnRandomProblems(11, 1000, [&](const Problem& problem) {
        const Instance reference = ReferenceOf(problem);
        const std::optional<std::int64_t> optimum = EnumeratedOptimum(reference);
        ASSERT_TRUE(optimum.has_value());
        const auto sets = EnumeratedOptimalSets(reference);
        const WorkUnit root = RootUnit(problem);
        EXPECT_TRUE(SomeAdmits({root}, sets));
        for (int depth : {0, 1}) {
            SCOPED_TRACE("split " + std::to_string(depth) + " below the root");
            std::atomic<bool> stop = false;
            Workspace space(problem, stop, std::nullopt);
            Incumbent incumbent(Solution{{}, *optimum + 1});
            std::vector<WorkUnit> frontier;
            TreeSearch(space, incumbent).explore(root, &frontier, depth);
            // Found on the way, the optimum need be kept no more.
            if (incumbent.value() != *optimum) {
                EXPECT_TRUE(SomeAdmits(frontier, sets));
                ++keptUnfound;
            }
            EXPECT_GE(incumbent.value(), *optimum);
        }
    });
    // The heuristics of the root find most of these optima; the rest must be kept.
    EXPECT_GT(keptUnfound, 100);
}

}  // namespace
}  // namespace uflgen::solver
