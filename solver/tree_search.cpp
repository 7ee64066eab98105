#include "tree_search.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "facility_fixing.h"
#include "heuristics.h"
#include "rounding_margins.h"

namespace uflgen::solver {
namespace {

// The relaxed solutions are completed only near the top of each subtree: deeper down they
// rarely beat the incumbent and cost about as much as the bound.
constexpr int HeuristicDepth = 1;

}  // namespace

TreeSearch::TreeSearch(Workspace& space, Incumbent& incumbent) : UnitSearch(space, incumbent) {}

double TreeSearch::explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier, int splitDepth) {
    unexploredBound_ = std::numeric_limits<double>::infinity();
    std::size_t mark = start(unit, frontier, splitDepth);
    visit(0, unit.bounds);
    node_.undo(mark);
    return unexploredBound_;
}

void TreeSearch::visit(int depth, NodeBounds bounds) {
    if (node_.deadEnd()) {
        return;
    }
    if (!space_.enterNode()) {
        unexploredBound_ = std::min(unexploredBound_, bounds.cost);
        return;
    }
    std::size_t mark = node_.mark();
    OpenForcedFacilities(node_);
    offerIfServed();
    if (std::optional<double> lagrangianBound = boundUnlessPruned(depth, bounds)) {
        if (FixByPenalties(node_, bound_, *lagrangianBound, incumbent_)) {
            offerIfServed();
            if (atFrontier(depth)) {
                addToFrontier(depth, space_.costMultipliers(depth), bounds);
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

std::optional<double> TreeSearch::boundUnlessPruned(int depth, NodeBounds& bounds) {
    auto [enough, free] = countThatPrunes();
    int needed = std::max(0, bounds.facilities - node_.openCount());
    if (Prunes(bounds.cost, incumbent_.value()) || needed >= enough) {
        return std::nullopt;
    }
    int steps = iterations(depth);
    // No count above the free facilities prunes, nor is one reached.
    const bool countMayPrune = enough <= free;
    if (bounds.countTells || countMayPrune) {
        int counted = bound_.facilitiesNeeded(node_, space_.coveringMultipliers(depth), steps,
                                              enough);
        if (counted < 0) {
            return std::nullopt;
        }
        needed = std::max(needed, counted);
        if (needed >= enough) {
            return std::nullopt;
        }
        if (node_.unservedCount() > 0) {
            if (!FixByCount(node_, bound_, enough, needed)) {
                return std::nullopt;
            }
            enough = countThatPrunes().enough;
            if (needed >= enough) {
                return std::nullopt;
            }
        }
    }
    bounds.facilities = node_.openCount() + needed;
    double bound = bound_.costBound(node_, needed, space_.costMultipliers(depth), steps,
                                    PruningTarget(incumbent_.value()));
    bounds.cost = std::max(bounds.cost, bound);
    bounds.countTells = countMayPrune || bound_.countBinds();
    if (Prunes(bounds.cost, incumbent_.value())) {
        return std::nullopt;
    }
    return bound;
}

void TreeSearch::branchOnClient(int depth, const NodeBounds& bounds) {
    for (int facility : branching_.childrenOf(branching_.clientToBranchOn())) {
        std::size_t mark = node_.mark();
        node_.open(facility);
        visitChild(depth, bounds);
        node_.undo(mark);
        node_.close(facility);
    }
}

void TreeSearch::branchOnFacility(int depth, const NodeBounds& bounds) {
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

void TreeSearch::visitChild(int depth, const NodeBounds& bounds) {
    space_.coveringMultipliers(depth + 1) = space_.coveringMultipliers(depth);
    space_.costMultipliers(depth + 1) = space_.costMultipliers(depth);
    visit(depth + 1, bounds);
}

// The facilities that the node's cost relaxation opens, completed to a solution: often a good
// one, found long before the search would reach it.
void TreeSearch::offerRelaxedSolution() {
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

void TreeSearch::offerIfServed() {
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

// The fewest further facilities whose fixed costs alone would prune the node, at most one more
// than the free ones, and how many are free.
TreeSearch::PruningCount TreeSearch::countThatPrunes() const {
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
        return {free + 1, free};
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
    return {static_cast<int>(std::min<Cost>(count, free + 1)), free};
}

}  // namespace uflgen::solver
