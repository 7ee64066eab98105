// The first solution's local search, and the check that ends it early.

#include "heuristics.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace uflgen::solver
