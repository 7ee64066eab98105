// The first solution's local search, and the check that ends it early.

#include "heuristics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "instance_facts.h"

namespace uflgen::solver {
namespace {

Problem Instance(InstanceCode code) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    return Problem(matrix);
}

// Code 331's greedy solution is improved by the local search, though not by the first
// candidates it tries before it asks the check: a check that says stop the first time it is
// asked ends the search with the greedy solution.
TEST(GreedyLocalSearch, AStopCheckEndsItWithTheSolutionSoFar) {
    const Problem problem = Instance(331);
    const Solution greedy = CompleteGreedily(problem, {});
    const Solution improved = GreedyLocalSearch(problem);
    ASSERT_LT(improved.cost, greedy.cost);
    EXPECT_EQ(CostFromMatrix(331, improved.openFacilities), improved.cost);

    int asked = 0;
    const Solution stopped = GreedyLocalSearch(problem, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stopped.openFacilities, greedy.openFacilities);
    EXPECT_EQ(stopped.cost, greedy.cost);

    const Solution neverStopped = GreedyLocalSearch(problem, [] { return false; });
    EXPECT_EQ(neverStopped.openFacilities, improved.openFacilities);
}

// The threads scan the neighbours in parts and take the one that a scan in order meets first,
// so that the search makes the same moves: from the greedy start, and from every facility open,
// where it makes many, on few threads and on more than the facilities a move drops first.
TEST(ImproveLocally, MovesOnThreadsAsOnOne) {
    for (InstanceCode code : {331, 14}) {
        const Problem problem = Instance(code);
        std::vector<int> all;
        for (int facility = 1; facility <= problem.facilityCount(); ++facility) {
            all.push_back(facility);
        }
        for (const Solution& start :
             {CompleteGreedily(problem, {}), Solution{all, *SolutionCost(problem, all)}}) {
            const Solution alone = ImproveLocally(problem, start);
            for (int threads : {3, 40}) {
                SCOPED_TRACE("code " + std::to_string(code) + ", " +
                             std::to_string(start.openFacilities.size()) + " open, " +
                             std::to_string(threads) + " threads");
                const Solution together = ImproveLocally(problem, start, threads);
                EXPECT_EQ(together.openFacilities, alone.openFacilities);
                EXPECT_EQ(together.cost, alone.cost);
            }
        }
    }
}

// Asked from every thread, a check that says stop ends the search on all of them with a
// solution that costs what it says and no more than the start.
TEST(ImproveLocally, AStopCheckEndsItOnAllThreads) {
    const Problem problem = Instance(331);
    const Solution greedy = CompleteGreedily(problem, {});
    std::atomic<int> asked = 0;
    const Solution stopped = ImproveLocally(problem, greedy, 4, [&] { return ++asked > 0; });
    EXPECT_LE(asked, 4);
    EXPECT_LE(stopped.cost, greedy.cost);
    EXPECT_EQ(CostFromMatrix(331, stopped.openFacilities), stopped.cost);
}

}  // namespace
}  // namespace uflgen::solver
