#include "search.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "facility_fixing.h"
#include "heuristics.h"
#include "rounding_margins.h"

namespace uflgen::solver {
namespace {

// Subgradient iterations per relaxation: many at the root, where every node starts from, and
// a few below it, where the multipliers of the parent are nearly right.
constexpr int RootIterations = 1500;
constexpr int NodeIterations = 10;
// The relaxed solutions are completed only near the top of each subtree: deeper down they
// rarely beat the incumbent and cost about as much as the bound.
constexpr int HeuristicDepth = 1;
// The root's covering steps are split into rounds that each end in a cover: the multipliers
// move enough within a round to give a different one.
constexpr int CoverRounds = 30;
constexpr int CoverRoundIterations = 50;
// The search of covers alone gives up its proof past this many pairs read by its subgradient
// steps, a few seconds' work, so that no instance spends long on a proof it may not need. The
// panel's codes read a quarter of it at most: some 50,000 nodes of ten steps over 1,000 pairs.
constexpr std::int64_t CoverWorkBudget = 2'000'000'000;
// Each cover found is improved with a hundredth of the first solution's local search: on the
// generated codes a hundredth of that again gives the same search, while on a large instance
// many covers each at the full budget would cost seconds.
constexpr std::int64_t CoverImprovementWork = LocalSearchWork / 100;

std::int64_t PairCount(const Problem& problem) {
    std::int64_t pairs = 0;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        pairs += static_cast<std::int64_t>(problem.facilityArcs(facility).size());
    }
    return pairs;
}

// Each branching fixes at least one free facility, so a node lies at most one level per
// facility below the root, and its children one more: the levels that keep multipliers.
int MultiplierLevels(const Problem& problem) { return problem.facilityCount() + 2; }

}  // namespace

WorkUnit RootUnit(const Problem& problem) {
    return {std::vector<FacilityStatus>(problem.facilityCount(), FacilityStatus::Free),
            LagrangianBound::CoveringStart(problem),
            LagrangianBound::CostStart(problem),
            RootIterations,
            {}};
}

Search::Search(const Problem& problem, Incumbent& incumbent, std::atomic<bool>& stop,
               std::optional<std::int64_t> nodeLimit)
    : problem_(problem),
      incumbent_(incumbent),
      stop_(stop),
      nodeLimit_(nodeLimit),
      node_(problem),
      bound_(problem),
      branching_(node_, bound_),
      pairCount_(PairCount(problem)),
      covering_(MultiplierLevels(problem)),
      cost_(MultiplierLevels(problem)) {}

void Search::offerRootCovers(WorkUnit& root, int threads) {
    std::size_t mark = node_.mark();
    node_.apply(root.statuses);
    std::optional<Solution> best;
    for (int round = 0; round < CoverRounds && !stop_.load(std::memory_order_relaxed); ++round) {
        // No count reaches one more than all the facilities, so the steps never stop early.
        if (bound_.facilitiesNeeded(node_, root.coveringMultipliers, CoverRoundIterations,
                                    problem_.facilityCount() + 1) <= 1) {
            break;  // one facility may serve everyone: the count says nothing then
        }
        Solution cover = CoverFromMultipliers(problem_, root.coveringMultipliers);
        if (!best || cover.cost < best->cost) {
            best = std::move(cover);
        }
    }
    if (best) {
        Solution improved = ImproveLocally(problem_, *std::move(best), threads);
        incumbent_.offer(improved.cost, improved.openFacilities);
    }
    node_.undo(mark);
}

CoverSearch::CoverSearch(int fewestKnown) : fewest(fewestKnown), workLeft(CoverWorkBudget) {}

int Search::proveFewestFacilities(WorkUnit& root) {
    CoverSearch covers(static_cast<int>(incumbent_.solution().openFacilities.size()));
    int rootCount = exploreCovers(root, covers);
    return covers.stopped ? rootCount : covers.fewest.load();
}

int Search::exploreCovers(const WorkUnit& unit, CoverSearch& covers,
                          std::vector<WorkUnit>* frontier, int splitDepth) {
    covers_ = &covers;
    frontier_ = frontier;
    splitDepth_ = splitDepth;
    unitIterations_ = unit.iterations;
    unitCount_ = 0;
    std::size_t mark = node_.mark();
    node_.apply(unit.statuses);
    covering_[0] = unit.coveringMultipliers;
    visitCover(0);
    node_.undo(mark);
    covers_ = nullptr;
    return unitCount_;
}

// Prunes by the count alone: a cover is only of use here when it has fewer facilities than the
// fewest found so far.
void Search::visitCover(int depth) {
    if (node_.deadEnd() || covers_->stopped.load(std::memory_order_relaxed)) {
        return;
    }
    int iterations = depth == 0 ? unitIterations_ : NodeIterations;
    std::int64_t work = iterations * pairCount_;
    if (covers_->workLeft.fetch_sub(work, std::memory_order_relaxed) < work || !enterNode()) {
        covers_->stopped = true;
        return;
    }
    std::size_t mark = node_.mark();
    OpenForcedFacilities(node_);
    int enough = fewestCover() - node_.openCount();
    if (node_.unservedCount() == 0 || enough <= 0) {
        coverOrBranch(depth);
    } else {
        int needed = bound_.facilitiesNeeded(node_, covering_[depth], iterations, enough);
        if (depth == 0) {
            unitCount_ = node_.openCount() + std::max(0, needed);
        }
        if (needed >= 0 && needed < enough && FixByCount(node_, bound_, enough, needed)) {
            coverOrBranch(depth);
        }
    }
    node_.undo(mark);
}

void Search::coverOrBranch(int depth) {
    if (node_.openCount() >= fewestCover()) {
        return;
    }
    if (node_.unservedCount() == 0) {
        offerCover();
        return;
    }
    if (frontier_ != nullptr && depth == splitDepth_) {
        frontier_->push_back({node_.statuses(), covering_[depth], {}, NodeIterations, {}});
        return;
    }
    for (int facility : branching_.childrenOf(branching_.clientToBranchOn())) {
        std::size_t mark = node_.mark();
        node_.open(facility);
        covering_[depth + 1] = covering_[depth];
        visitCover(depth + 1);
        node_.undo(mark);
        node_.close(facility);
    }
}

int Search::fewestCover() const { return covers_->fewest.load(std::memory_order_relaxed); }

// Another thread may have found a smaller cover since this one was counted.
void Search::offerCover() {
    int count = node_.openCount();
    int fewest = fewestCover();
    while (count < fewest &&
           !covers_->fewest.compare_exchange_weak(fewest, count, std::memory_order_relaxed)) {
    }
    std::vector<int> open = node_.openFacilities();
    Cost cost = *SolutionCost(problem_, open);
    Solution improved =
        ImproveLocally(problem_, {std::move(open), cost}, nullptr, CoverImprovementWork);
    incumbent_.offer(improved.cost, improved.openFacilities);
}

double Search::explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier, int splitDepth) {
    unexploredBound_ = std::numeric_limits<double>::infinity();
    frontier_ = frontier;
    splitDepth_ = splitDepth;
    unitIterations_ = unit.iterations;
    std::size_t mark = node_.mark();
    node_.apply(unit.statuses);
    covering_[0] = unit.coveringMultipliers;
    cost_[0] = unit.costMultipliers;
    visit(0, unit.bounds);
    node_.undo(mark);
    return unexploredBound_;
}

bool Search::enterNode() {
    if (nodeLimit_ && nodes() >= *nodeLimit_) {
        stop_ = true;
    }
    if (stop_.load(std::memory_order_relaxed)) {
        return false;
    }
    nodes_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void Search::visit(int depth, NodeBounds bounds) {
    if (node_.deadEnd()) {
        return;
    }
    if (!enterNode()) {
        unexploredBound_ = std::min(unexploredBound_, bounds.cost);
        return;
    }
    std::size_t mark = node_.mark();
    OpenForcedFacilities(node_);
    offerIfServed();
    if (std::optional<double> lagrangianBound = boundUnlessPruned(depth, bounds)) {
        if (FixByPenalties(node_, bound_, *lagrangianBound, incumbent_)) {
            offerIfServed();
            if (frontier_ != nullptr && depth == splitDepth_) {
                frontier_->push_back(
                    {node_.statuses(), covering_[depth], cost_[depth], NodeIterations, bounds});
            } else if (node_.unservedCount() > 0) {
                if (depth <= HeuristicDepth) {
                    offerRelaxedSolution();
                }
                branchOnClient(depth, bounds);
            } else {
                branchOnFacility(depth, bounds);
            }
        }
    }
    node_.undo(mark);
}

std::optional<double> Search::boundUnlessPruned(int depth, NodeBounds& bounds) {
    int enough = countThatPrunes();
    int inherited = std::max(0, bounds.facilities - node_.openCount());
    if (Prunes(bounds.cost, incumbent_.value()) || inherited >= enough) {
        return std::nullopt;
    }
    int iterations = depth == 0 ? unitIterations_ : NodeIterations;
    int needed = bound_.facilitiesNeeded(node_, covering_[depth], iterations, enough);
    if (needed < 0) {
        return std::nullopt;
    }
    needed = std::max(needed, inherited);
    if (needed >= enough) {
        return std::nullopt;
    }
    if (node_.unservedCount() > 0) {
        if (!FixByCount(node_, bound_, enough, needed)) {
            return std::nullopt;
        }
        enough = countThatPrunes();
        if (needed >= enough) {
            return std::nullopt;
        }
    }
    bounds.facilities = node_.openCount() + needed;
    double bound = bound_.costBound(node_, needed, cost_[depth], iterations,
                                    PruningTarget(incumbent_.value()));
    bounds.cost = std::max(bounds.cost, bound);
    if (Prunes(bounds.cost, incumbent_.value())) {
        return std::nullopt;
    }
    return bound;
}

void Search::branchOnClient(int depth, const NodeBounds& bounds) {
    for (int facility : branching_.childrenOf(branching_.clientToBranchOn())) {
        std::size_t mark = node_.mark();
        node_.open(facility);
        visitChild(depth, bounds);
        node_.undo(mark);
        node_.close(facility);
    }
}

void Search::branchOnFacility(int depth, const NodeBounds& bounds) {
    int chosen = branching_.facilityToBranchOn();
    if (chosen < 0) {
        return;
    }
    std::size_t mark = node_.mark();
    node_.open(chosen);
    visitChild(depth, bounds);
    node_.undo(mark);
    node_.close(chosen);
    visitChild(depth, bounds);
}

void Search::visitChild(int depth, const NodeBounds& bounds) {
    covering_[depth + 1] = covering_[depth];
    cost_[depth + 1] = cost_[depth];
    visit(depth + 1, bounds);
}

// The facilities that the node's cost relaxation opens, completed to a solution: often a good
// one, found long before the search would reach it.
void Search::offerRelaxedSolution() {
    std::vector<int> open;
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        FacilityStatus status = node_.status(facility);
        if (status == FacilityStatus::Open ||
            (status == FacilityStatus::Free && bound_.selected(facility))) {
            open.push_back(facility + 1);
        }
    }
    Solution solution = CompleteGreedily(problem_, open);
    incumbent_.offer(solution.cost, solution.openFacilities);
}

void Search::offerIfServed() {
    if (node_.unservedCount() > 0) {
        return;
    }
    Cost cost = node_.openFixedCost();
    for (int client = 0; client < problem_.clientCount(); ++client) {
        cost += node_.serving(client);
    }
    // Most served nodes are no better; the list of their open facilities is not worth building.
    if (cost < incumbent_.value()) {
        incumbent_.offer(cost, node_.openFacilities());
    }
}

// The fewest further facilities whose fixed costs alone would prune the node.
int Search::countThatPrunes() const {
    Cost cheapest = std::numeric_limits<Cost>::max();
    int free = 0;
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        if (node_.status(facility) == FacilityStatus::Free) {
            cheapest = std::min(cheapest, problem_.fixedCost(facility));
            ++free;
        }
    }
    Cost incumbent = incumbent_.value();
    if (free == 0 || cheapest == 0) {
        return free + 1;
    }
    auto prunesWith = [&](Cost count) {
        return Prunes(static_cast<double>(node_.openFixedCost() + count * cheapest), incumbent);
    };
    Cost count = std::max<Cost>(0, (incumbent - node_.openFixedCost()) / cheapest);
    while (count > 0 && prunesWith(count - 1)) {
        --count;
    }
    while (!prunesWith(count)) {
        ++count;
    }
    return static_cast<int>(std::min<Cost>(count, free + 1));
}

}  // namespace uflgen::solver
