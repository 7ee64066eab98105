#pragma once

// Depth-first branch and bound below one node, by the branching rule of branching.h. Lagrangian
// bounds prune nodes and fix facilities by their penalties; since costs are whole numbers, a
// bound above the incumbent minus one prunes (rounding_margins.h says how far one is trusted).

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "branching.h"
#include "incumbent.h"
#include "lagrangian_bound.h"
#include "node_state.h"

namespace uflgen::solver {

// What holds for every solution below a node: its cost and its number of open facilities are
// at least these. A child inherits them, since its solutions are some of its parent's.
struct NodeBounds {
    double cost = 0;
    int facilities = 0;
};

// A subtree to explore: the facilities fixed on the way to it, the multipliers to start from,
// the subgradient iterations its own node gets, and the bounds it inherits.
struct WorkUnit {
    std::vector<FacilityStatus> statuses;
    std::vector<double> coveringMultipliers;
    std::vector<double> costMultipliers;
    int iterations = 0;
    NodeBounds bounds;
};

WorkUnit RootUnit(const Problem& problem);

// What the threads that search the covers together share. A cover found by one prunes the
// others' nodes at once, and the work budget is spent by all of them together.
struct CoverSearch {
    explicit CoverSearch(int fewestKnown);

    // The fewest facilities of a cover found so far; it only falls.
    std::atomic<int> fewest;
    std::atomic<std::int64_t> workLeft;
    // Set when the search ended before its end: the fewest found proves nothing then.
    std::atomic<bool> stopped = false;
};

class Search {
public:
    // Sets stop itself once it has searched nodeLimit nodes, when there is a limit.
    Search(const Problem& problem, Incumbent& incumbent, std::atomic<bool>& stop,
           std::optional<std::int64_t> nodeLimit);

    // Explores the unit's subtree until done or until stop is set, and returns a lower bound
    // on the solutions it left unexplored: infinity when it finished. With `frontier`, the
    // nodes `splitDepth` branchings below the unit are bounded and, unless pruned, collected
    // there instead of explored further.
    double explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier = nullptr,
                   int splitDepth = 0);

    // Improves the root's covering multipliers a round of steps at a time, draws a cover from
    // each round's multipliers and offers the best one, improved locally: the search then
    // starts from a small cover, where the greedy start often opens one or two too many. The
    // local search runs on `threads` threads.
    void offerRootCovers(WorkUnit& root, int threads);

    // Searches the covers alone, every facility at cost 1 and every pair at 0, for one with fewer
    // facilities than the incumbent opens, and offers each one found, improved locally. Returns
    // a count of facilities that every solution opens at least: the fewest, when the search
    // ends, else the root's covering count. On the generated codes the fixed costs dwarf the
    // rest, and a node whose relaxation counts fewer facilities than every solution opens can
    // hardly be pruned by its cost.
    int proveFewestFacilities(WorkUnit& root);

    // Searches the covers below the unit, as proveFewestFacilities does, sharing what it finds
    // through `covers`. With `frontier`, the nodes `splitDepth` branchings below the unit are
    // collected there unless pruned, instead of explored further. Returns the covering count of
    // the unit's own node: a count of facilities that every solution below it opens; 0 when
    // the node was not bounded.
    int exploreCovers(const WorkUnit& unit, CoverSearch& covers,
                      std::vector<WorkUnit>* frontier = nullptr, int splitDepth = 0);

    std::int64_t nodes() const { return nodes_.load(std::memory_order_relaxed); }

private:
    void visit(int depth, NodeBounds bounds);
    // Counts a node unless the search is to stop; false when it is.
    bool enterNode();
    void visitCover(int depth);
    void coverOrBranch(int depth);
    void offerCover();
    int fewestCover() const;
    // Tightens the inherited bounds; returns the Lagrangian bound that the penalties belong to,
    // or nothing when the node holds nothing better than the incumbent.
    std::optional<double> boundUnlessPruned(int depth, NodeBounds& bounds);
    void branchOnClient(int depth, const NodeBounds& bounds);
    void branchOnFacility(int depth, const NodeBounds& bounds);
    void visitChild(int depth, const NodeBounds& bounds);
    void offerIfServed();
    void offerRelaxedSolution();
    int countThatPrunes() const;

    const Problem& problem_;
    Incumbent& incumbent_;
    std::atomic<bool>& stop_;
    const std::optional<std::int64_t> nodeLimit_;
    NodeState node_;
    LagrangianBound bound_;
    const BranchingRule branching_;
    const std::int64_t pairCount_;
    // Multipliers per depth, so that each child starts from its parent's.
    std::vector<std::vector<double>> covering_;
    std::vector<std::vector<double>> cost_;
    std::vector<WorkUnit>* frontier_ = nullptr;
    int splitDepth_ = 0;
    int unitIterations_ = 0;
    double unexploredBound_ = 0;
    // While searching covers: what the threads share, and the covering count of the unit's node.
    CoverSearch* covers_ = nullptr;
    int unitCount_ = 0;
    std::atomic<std::int64_t> nodes_ = 0;
};

}  // namespace uflgen::solver
