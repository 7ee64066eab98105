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
    visit({0, 0}, unit.bounds);
    node_.undo(mark);
    return unexploredBound_;
}

void TreeSearch::visit(Place place, NodeBounds bounds) {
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
    if (std::optional<double> lagrangianBound = boundUnlessPruned(place, bounds)) {
        if (FixByPenalties(node_, bound_, *lagrangianBound, incumbent_)) {
            offerIfServed();
            if (atFrontier(place.depth)) {
                addToFrontier(place.slot, space_.costMultipliers(place.slot), bounds);
            } else if (node_.unservedCount() > 0) {
                if (place.depth <= HeuristicDepth) {
                    offerRelaxedSolution();
                }
                branchOnClient(place, bounds);
            } else {
                branchOnFacility(place, bounds);
            }
        }
    }
    node_.undo(mark);
}

std::optional<double> TreeSearch::boundUnlessPruned(Place place, NodeBounds& bounds) {
    auto [enough, free] = countThatPrunes();
    int needed = std::max(0, bounds.facilities - node_.openCount());
    if (Prunes(bounds.cost, incumbent_.value()) || needed >= enough) {
        return std::nullopt;
    }
    int steps = iterations(place.depth);
    // No count above the free facilities prunes, nor is one reached.
    const bool countMayPrune = enough <= free;
    if (bounds.countTells || countMayPrune) {
        int counted =
            bound_.facilitiesNeeded(node_, space_.coveringMultipliers(place.slot), steps, enough);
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
    double bound = bound_.costBound(node_, needed, space_.costMultipliers(place.slot), steps,
                                    PruningTarget(incumbent_.value()));
    bounds.cost = std::max(bounds.cost, bound);
    bounds.countTells = countMayPrune || bound_.countBinds();
    if (Prunes(bounds.cost, incumbent_.value())) {
        return std::nullopt;
    }
    return bound;
}

void TreeSearch::branchOnClient(Place place, const NodeBounds& bounds) {
    const std::vector<int> children = branching_.childrenOf(branching_.clientToBranchOn());
    for (std::size_t child = 0; child < children.size(); ++child) {
        std::size_t mark = node_.mark();
        node_.open(children[child]);
        visitChild(place, bounds, child + 1 == children.size());
        node_.undo(mark);
        node_.close(children[child]);
    }
}

void TreeSearch::branchOnFacility(Place place, const NodeBounds& bounds) {
    int chosen = branching_.facilityToBranchOn();
    if (chosen < 0) {
        return;
    }
    std::size_t mark = node_.mark();
    node_.open(chosen);
    visitChild(place, bounds, false);
    node_.undo(mark);
    node_.close(chosen);
    visitChild(place, bounds, true);
}

// The last child starts from its parent's multipliers where they are, since the parent needs
// them no more; the others from a copy in the next slot.
void TreeSearch::visitChild(Place place, const NodeBounds& bounds, bool last) {
    Place child{place.depth + 1, last ? place.slot : place.slot + 1};
    if (!last) {
        space_.coveringMultipliers(child.slot) = space_.coveringMultipliers(place.slot);
        space_.costMultipliers(child.slot) = space_.costMultipliers(place.slot);
    }
    visit(child, bounds);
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
