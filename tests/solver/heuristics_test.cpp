// The first solution's local search, and the check that ends it early.

#include "heuristics.h"
#include "local_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "enumeration.h"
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
TEST(ImproveLocally, AStopCheckEndsItWithTheSolutionSoFar) {
    const Problem problem = Instance(331);
    const Solution greedy = CompleteGreedily(problem, {});
    const Solution improved = ImproveLocally(problem, greedy);
    ASSERT_LT(improved.cost, greedy.cost);
    EXPECT_EQ(CostFromMatrix(331, improved.openFacilities), improved.cost);

    int asked = 0;
    const Solution stopped = ImproveLocally(problem, greedy, 1, {.stopped = [&] { return ++asked > 0; }});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stopped.openFacilities, greedy.openFacilities);
    EXPECT_EQ(stopped.cost, greedy.cost);

    const Solution neverStopped = ImproveLocally(problem, greedy, 1, {.stopped = [] { return false; }});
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
    const Solution stopped = ImproveLocally(problem, greedy, 4, {.stopped = [&] { return ++asked > 0; }});
    EXPECT_LE(asked, 4);
    EXPECT_LE(stopped.cost, greedy.cost);
    EXPECT_EQ(CostFromMatrix(331, stopped.openFacilities), stopped.cost);
}

// Every neighbour of the local search's neighbourhood, costed from scratch by the reference: the
// sets that close one or two of the open facilities, each with or without one closed facility
// opened, and those that open one alone.
std::vector<std::vector<int>> Neighbours(const std::vector<int>& open, int facilityCount) {
    std::vector<int> closed;
    for (int facility = 1; facility <= facilityCount; ++facility) {
        if (!std::ranges::binary_search(open, facility)) {
            closed.push_back(facility);
        }
    }
    const std::size_t none = open.size();
    std::vector<std::vector<int>> neighbours;
    for (std::size_t first = 0; first <= none; ++first) {
        for (std::size_t second = first == none ? none : first + 1; second <= none; ++second) {
            std::vector<int> base;
            for (std::size_t kept = 0; kept < none; ++kept) {
                if (kept != first && kept != second) {
                    base.push_back(open[kept]);
                }
            }
            if (first != none) {
                neighbours.push_back(base);
            }
            for (int added : closed) {
                std::vector<int> candidate = base;
                candidate.push_back(added);
                neighbours.push_back(candidate);
            }
        }
    }
    return neighbours;
}

// The neighbours are costed from what the clients pay at their three cheapest open facilities,
// not from scratch: on random problems, sparse ones with clients that a closing leaves unserved
// and dense ones with ties, the search ends where no neighbour costed from scratch is cheaper,
// at the cost it reports, and on several threads where it ends on one.
TEST(ImproveLocally, EndsWhereNoNeighbourIsCheaper) {
    std::mt19937 random(23);
    for (int trial = 0; trial < 300; ++trial) {
        const int facilities = 1 + static_cast<int>(random() % 9);
        const int clients = 1 + static_cast<int>(random() % 10);
        const bool sparse = trial % 2 == 0;
        std::vector<std::int64_t> fixedCosts;
        Matrix costs(facilities, std::vector<std::int32_t>(clients, InfiniteCost));
        for (int facility = 0; facility < facilities; ++facility) {
            fixedCosts.push_back(static_cast<std::int64_t>(random() % 30));
            for (int client = 0; client < clients; ++client) {
                if (!sparse || random() % 3 == 0) {
                    costs[facility][client] = static_cast<std::int32_t>(random() % 12);
                }
            }
        }
        for (int client = 0; client < clients; ++client) {
            costs[random() % facilities][client] = static_cast<std::int32_t>(random() % 12);
        }
        const uflgen::Instance reference = DenseInstance(fixedCosts, costs);
        const Problem problem(fixedCosts, costs);
        std::vector<int> all;
        for (int facility = 1; facility <= facilities; ++facility) {
            all.push_back(facility);
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        const Solution start{all, *EvaluateOpenSet(reference, all)};
        const Solution improved = ImproveLocally(problem, start);
        EXPECT_LE(improved.cost, start.cost);
        EXPECT_EQ(EvaluateOpenSet(reference, improved.openFacilities), improved.cost);
        for (std::vector<int> neighbour : Neighbours(improved.openFacilities, facilities)) {
            std::ranges::sort(neighbour);
            std::optional<std::int64_t> cost = EvaluateOpenSet(reference, neighbour);
            EXPECT_TRUE(!cost || *cost >= improved.cost);
        }
        const Solution together = ImproveLocally(problem, start, 3);
        EXPECT_EQ(together.openFacilities, improved.openFacilities);
    }
}

}  // namespace
}  // namespace uflgen::solver
