#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include <uflgen/solver/solver.h>

#include "instance_facts.h"

namespace uflgen::solver {
namespace {

// Every facility serves 10 of the 100 clients, so any solution opens at least 10.
constexpr Cost FewestFacilitiesCost = 10 * FixedOpeningCost;

Problem Instance(InstanceCode code) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    return Problem(matrix);
}

TEST(Solve, ProvesTheOptimumOfCode331) {
    SolveOptions options;
    options.threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    SolveResult result = Solve(Instance(331), options);
    EXPECT_EQ(result.status, SolveStatus::Optimal);
    EXPECT_EQ(result.value, OptimumOf331);
    EXPECT_EQ(result.lowerBound, OptimumOf331);
    EXPECT_EQ(result.openFacilities.size(), 15u);
    EXPECT_EQ(CostFromMatrix(331, result.openFacilities), OptimumOf331);
    EXPECT_GT(result.nodes, 0);
}

// What holds of every report, however fast the machine: the nodes and the best value only ever
// improve, the bound never passes the optimum, and every best value is at least the final one.
void ExpectValidProgress(const std::vector<SolveProgress>& reports, Cost finalValue) {
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(i));
        ASSERT_TRUE(reports[i].incumbent.has_value());
        EXPECT_LE(reports[i].lowerBound, OptimumOf331);
        EXPECT_GE(*reports[i].incumbent, finalValue);
        if (i > 0) {
            EXPECT_GE(reports[i].nodes, reports[i - 1].nodes);
            EXPECT_LE(*reports[i].incumbent, *reports[i - 1].incumbent);
            EXPECT_GE(reports[i].seconds, reports[i - 1].seconds);
        }
    }
}

// What a search of code 331 that stopped early reports: the status, a solution that costs what
// it says and no less than the optimum, and a bound no higher.
void ExpectStoppedWithAValidSolution(const SolveResult& result, SolveStatus status) {
    ASSERT_EQ(result.status, status);
    ASSERT_TRUE(result.value.has_value());
    EXPECT_EQ(CostFromMatrix(331, result.openFacilities), *result.value);
    EXPECT_GE(*result.value, OptimumOf331);
    EXPECT_LE(result.lowerBound, OptimumOf331);
}

// On one thread a node limit stops the search at the same node on every machine, short of the
// proof (one thread needs some 10,000 nodes): within the first 5,000 or so, which search the
// covers alone, and past them and the root. Either way the bound is well above the cost of the
// fewest facilities any solution opens.
TEST(Solve, StopsAtANodeLimitWithAValidBoundAndSolution) {
    for (std::int64_t nodeLimit : {1000, 8000}) {
        SCOPED_TRACE(std::to_string(nodeLimit) + " nodes");
        SolveOptions options;
        options.nodeLimit = nodeLimit;
        options.progressIntervalSeconds = 0.001;
        std::vector<SolveProgress> reports;
        options.progress = [&](const SolveProgress& progress) { reports.push_back(progress); };
        SolveResult result = Solve(Instance(331), options);
        ASSERT_NO_FATAL_FAILURE(ExpectStoppedWithAValidSolution(result, SolveStatus::TimeLimit));
        EXPECT_EQ(result.nodes, nodeLimit);
        EXPECT_LT(result.lowerBound, *result.value);
        EXPECT_GT(result.lowerBound, FewestFacilitiesCost);
        ExpectValidProgress(reports, *result.value);
    }
}

// No machine proves the optimum within a millisecond; the search stops with what it has, having
// reported it once at least, and not before the limit.
TEST(Solve, StopsAtATimeLimitAndReportsTheStateItStopsIn) {
    SolveOptions options;
    options.timeLimitSeconds = 0.001;
    std::vector<SolveProgress> reports;
    options.progress = [&](const SolveProgress& progress) { reports.push_back(progress); };
    SolveResult result = Solve(Instance(331), options);
    ASSERT_NO_FATAL_FAILURE(ExpectStoppedWithAValidSolution(result, SolveStatus::TimeLimit));
    EXPECT_GE(result.seconds, 0.001);
    ASSERT_FALSE(reports.empty());
    ExpectValidProgress(reports, *result.value);
}

TEST(Solve, StopsWhenInterruptedWithAValidBoundAndSolution) {
    const std::atomic<bool> interrupt = true;
    SolveOptions options;
    options.interrupt = &interrupt;
    SolveResult result = Solve(Instance(331), options);
    ExpectStoppedWithAValidSolution(result, SolveStatus::Interrupted);
}

TEST(Solve, ReportsAClientNoFacilityServesAsInfeasibleAtOnce) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        matrix.cost(facility, 57) = InfiniteCost;
    }
    SolveResult result = Solve(Problem(matrix));
    EXPECT_EQ(result.status, SolveStatus::Infeasible);
    EXPECT_FALSE(result.value.has_value());
    EXPECT_TRUE(result.openFacilities.empty());
    EXPECT_EQ(result.unservedClients, std::vector<int>{57});
    EXPECT_EQ(result.nodes, 0);
}

}  // namespace
}  // namespace uflgen::solver
