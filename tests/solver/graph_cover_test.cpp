// Covers of the edges of random graphs: a facility per vertex that serves the clients of its
// edges at no cost, so that the optimum is the cheapest vertex cover. Every client has two
// facilities, so the count of facilities needed that the relaxation gives is near half the
// vertices, far below the fewest that serve everyone: the search of covers branches deep and
// its top splits into many subtrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <uflgen/solver/solver.h>

#include "cover_search.h"
#include "enumeration.h"
#include "incumbent.h"
#include "workspace.h"

namespace uflgen::solver {
namespace {

constexpr std::int32_t X = InfiniteCost;

struct Graph {
    std::vector<std::uint64_t> neighbours;  // a bit per vertex, at most 64
    Matrix costs;                           // per vertex, a column per edge
};

Graph RandomGraph(int vertices, double density, std::mt19937& random) {
    std::bernoulli_distribution edge(density);
    Graph graph{std::vector<std::uint64_t>(vertices), Matrix(vertices)};
    for (int from = 0; from < vertices; ++from) {
        for (int to = from + 1; to < vertices; ++to) {
            if (!edge(random)) {
                continue;
            }
            graph.neighbours[from] |= std::uint64_t{1} << to;
            graph.neighbours[to] |= std::uint64_t{1} << from;
            for (int vertex = 0; vertex < vertices; ++vertex) {
                graph.costs[vertex].push_back(vertex == from || vertex == to ? 0 : X);
            }
        }
    }
    return graph;
}

// The cheapest set of vertices that touches every edge among the undecided vertices, by
// branching on a vertex of the most such edges: either it is in the set or all its undecided
// neighbours are.
Cost CheapestVertexCover(const Graph& graph, const std::vector<Cost>& weights,
                         std::uint64_t undecided, Cost cost, Cost best) {
    if (cost >= best) {
        return best;
    }
    int vertex = -1;
    int degree = 0;
    for (int v = 0; v < static_cast<int>(weights.size()); ++v) {
        int d = std::popcount(graph.neighbours[v] & undecided);
        if ((undecided >> v & 1) != 0 && d > degree) {
            vertex = v;
            degree = d;
        }
    }
    if (vertex < 0) {
        return cost;
    }
    std::uint64_t rest = undecided & ~(std::uint64_t{1} << vertex);
    best = CheapestVertexCover(graph, weights, rest, cost + weights[vertex], best);
    std::uint64_t around = graph.neighbours[vertex] & rest;
    Cost aroundCost = 0;
    for (int v = 0; v < static_cast<int>(weights.size()); ++v) {
        aroundCost += (around >> v & 1) != 0 ? weights[v] : 0;
    }
    return CheapestVertexCover(graph, weights, rest & ~around, cost + aroundCost, best);
}

Cost CheapestVertexCover(const Graph& graph, const std::vector<Cost>& weights) {
    std::uint64_t all =
        weights.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << weights.size()) - 1;
    return CheapestVertexCover(graph, weights, all, 0, std::numeric_limits<Cost>::max());
}

// Each problem runs on one thread, on two, and on more threads than the top of its tree of
// covers has units.
TEST(Solve, FindsTheCheapestCoversOfGraphEdges) {
    constexpr std::array<int, 3> ThreadCounts = {1, 2, 24};
    std::mt19937 random(31337);
    std::uniform_int_distribution<Cost> unequalFixed(200, 300);
    for (int trial = 0; trial < 12; ++trial) {
        Graph graph = RandomGraph(44 + trial % 7, 0.1 + 0.05 * (trial % 3), random);
        std::vector<Cost> fixedCosts(graph.costs.size(), 300);
        if (trial % 2 == 1) {
            std::ranges::generate(fixedCosts, [&] { return unequalFixed(random); });
        }
        Cost expected = CheapestVertexCover(graph, fixedCosts);
        for (int threads : ThreadCounts) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(threads) +
                         " threads");
            SolveOptions options;
            options.threads = threads;
            SolveResult result = Solve(Problem(fixedCosts, graph.costs), options);
            EXPECT_EQ(result.status, SolveStatus::Optimal);
            EXPECT_EQ(result.value, expected);
            EXPECT_EQ(
                EvaluateOpenSet(DenseInstance(fixedCosts, graph.costs), result.openFacilities),
                expected);
        }
    }
}

// The solver's first solutions often are the smallest covers already, and then a search of
// covers that missed some would go unnoticed. Here the search starts from all the facilities
// open, its top is split into units a level at a time, and threads of their own take the units
// in turn, as the solver does: the fewest found must be the smallest vertex cover.
TEST(CoverSearch, UnitsOnThreadsFindTheSmallestCover) {
    constexpr int Threads = 6;
    constexpr int SplitLevels = 4;
    std::mt19937 random(4711);
    for (int trial = 0; trial < 8; ++trial) {
        Graph graph = RandomGraph(40 + trial, 0.1 + 0.05 * (trial % 3), random);
        const int vertices = static_cast<int>(graph.costs.size());
        Problem problem(std::vector<Cost>(vertices, 1), graph.costs);
        std::vector<int> all(vertices);
        std::iota(all.begin(), all.end(), 1);
        Incumbent incumbent({all, vertices});
        std::atomic<bool> stop = false;
        std::vector<std::unique_ptr<Workspace>> spaces;
        for (int i = 0; i < Threads; ++i) {
            spaces.push_back(std::make_unique<Workspace>(problem, stop, std::nullopt));
        }
        SharedCovers covers(vertices);
        std::vector<WorkUnit> units = {RootUnit(problem)};
        for (int level = 0; level < SplitLevels; ++level) {
            std::vector<WorkUnit> children;
            for (const WorkUnit& unit : units) {
                CoverSearch(*spaces.front(), incumbent, covers).explore(unit, &children, 1);
            }
            units = std::move(children);
        }
        std::atomic<std::size_t> next = 0;
        {
            std::vector<std::jthread> threads;
            for (int i = 0; i < Threads; ++i) {
                threads.emplace_back([&, i] {
                    for (std::size_t unit = next++; unit < units.size(); unit = next++) {
                        CoverSearch(*spaces[i], incumbent, covers).explore(units[unit]);
                    }
                });
            }
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(units.size()) +
                     " units");
        EXPECT_GT(units.size(), static_cast<std::size_t>(Threads));
        EXPECT_FALSE(covers.stopped);
        EXPECT_EQ(covers.fewest, CheapestVertexCover(graph, std::vector<Cost>(vertices, 1)));
    }
}

}  // namespace
}  // namespace uflgen::solver
