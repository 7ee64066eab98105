#include "search.h"

#include <algorithm>
#include <cmath>

namespace uflgen::solver {
namespace {

// Subgradient iterations per relaxation: many at the root, where every node starts from, and
// a few below it, where the multipliers of the parent are nearly right.
constexpr int RootIterations = 400;
constexpr int NodeIterations = 30;

}  // namespace

WorkUnit RootUnit(const Problem& problem) {
    return {std::vector<FacilityStatus>(problem.facilityCount(), FacilityStatus::Free),
            LagrangianBound::CoveringStart(problem), LagrangianBound::CostStart(problem), 0};
}

bool Prunes(double bound, Cost incumbent) {
    // The margin covers rounding in the sums of the bound, which are far smaller.
    double margin = 1e-7 * (1 + std::abs(bound));
    return bound > static_cast<double>(incumbent) - 1 + margin;
}

Search::Search(const Problem& problem, SharedIncumbent& incumbent, const std::atomic<bool>& stop)
    : problem_(problem),
      incumbent_(incumbent),
      stop_(stop),
      node_(problem),
      bound_(problem),
      covering_(problem.facilityCount() + 2),
      cost_(problem.facilityCount() + 2) {}

void Search::explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier, int splitDepth) {
    frontier_ = frontier;
    splitDepth_ = splitDepth;
    std::size_t mark = node_.mark();
    node_.apply(unit.statuses);
    covering_[0] = unit.coveringMultipliers;
    cost_[0] = unit.costMultipliers;
    visit(0, unit.bound);
    node_.undo(mark);
}

void Search::visit(int depth, double parentBound) {
    if (stop_.load(std::memory_order_relaxed) || node_.deadEnd()) {
        return;
    }
    if (frontier_ != nullptr && depth == splitDepth_) {
        frontier_->push_back({node_.statuses(), covering_[depth], cost_[depth], parentBound});
        return;
    }
    nodes_.fetch_add(1, std::memory_order_relaxed);
    offerIfServed();
    int needed = bound_.facilitiesNeeded(node_, covering_[depth], iterationsAt(depth));
    if (needed < 0) {
        return;
    }
    double target = static_cast<double>(incumbent_.value()) - 1 + 1e-3;
    double bound = bound_.costBound(node_, needed, cost_[depth], iterationsAt(depth), target);
    if (Prunes(bound, incumbent_.value())) {
        return;
    }
    std::size_t mark = node_.mark();
    if (fixByPenalties(bound)) {
        offerIfServed();
        if (node_.unservedCount() > 0) {
            branchOnClient(depth, bound);
        } else {
            branchOnFacility(depth, bound);
        }
    }
    node_.undo(mark);
}

bool Search::fixByPenalties(double bound) {
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        if (node_.status(facility) != FacilityStatus::Free) {
            continue;
        }
        if (Prunes(bound + bound_.openingPenalty(facility), incumbent_.value())) {
            node_.close(facility);
        } else if (Prunes(bound + bound_.closingPenalty(facility), incumbent_.value())) {
            node_.open(facility);
        }
    }
    return !node_.deadEnd();
}

void Search::branchOnClient(int depth, double bound) {
    int client = -1;
    for (int candidate = 0; candidate < problem_.clientCount(); ++candidate) {
        if (node_.serving(candidate) == Unserved &&
            (client < 0 || node_.freeOptions(candidate) < node_.freeOptions(client))) {
            client = candidate;
        }
    }
    std::vector<int> options;
    for (const Arc& arc : problem_.clientArcs(client)) {
        if (node_.status(arc.index) == FacilityStatus::Free) {
            options.push_back(arc.index);
        }
    }
    std::ranges::sort(options, [this](int a, int b) {
        return bound_.reducedCost(a) < bound_.reducedCost(b);
    });
    for (int facility : options) {
        std::size_t mark = node_.mark();
        node_.open(facility);
        visitChild(depth, bound);
        node_.undo(mark);
        node_.close(facility);
    }
}

void Search::branchOnFacility(int depth, double bound) {
    int chosen = -1;
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        if (node_.status(facility) == FacilityStatus::Free &&
            (chosen < 0 || bound_.reducedCost(facility) < bound_.reducedCost(chosen))) {
            chosen = facility;
        }
    }
    if (chosen < 0) {
        return;
    }
    std::size_t mark = node_.mark();
    node_.open(chosen);
    visitChild(depth, bound);
    node_.undo(mark);
    node_.close(chosen);
    visitChild(depth, bound);
}

void Search::visitChild(int depth, double bound) {
    covering_[depth + 1] = covering_[depth];
    cost_[depth + 1] = cost_[depth];
    visit(depth + 1, bound);
}

void Search::offerIfServed() {
    if (node_.unservedCount() > 0) {
        return;
    }
    Cost cost = node_.openFixedCost();
    for (int client = 0; client < problem_.clientCount(); ++client) {
        cost += node_.serving(client);
    }
    incumbent_.offer(cost, node_.openFacilities());
}

int Search::iterationsAt(int depth) const {
    return depth == 0 && frontier_ != nullptr ? RootIterations : NodeIterations;
}

}  // namespace uflgen::solver
