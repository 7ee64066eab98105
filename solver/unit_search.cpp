/*
 * Moves nodes between work units and the thread's workspace: one function loads a unit before its
 * search, the other packs the current node into a unit for the frontier.
 */
#include "unit_search.h"

#include <utility>

namespace uflgen::solver {

UnitSearch::UnitSearch(Workspace& space, Incumbent& incumbent)
    : space_(space),
      problem_(space.problem()),
      node_(space.node()),
      bound_(space.bound()),
      incumbent_(incumbent),
      branching_(node_, bound_) {}

std::size_t UnitSearch::start(const WorkUnit& unit, std::vector<WorkUnit>* frontier,
                              int splitDepth) {
    frontier_ = frontier;
    splitDepth_ = splitDepth;
    unitIterations_ = unit.iterations;
    // Taken before the unit's statuses go in, so that undoing to it removes them too.
    std::size_t mark = node_.mark();
    node_.apply(unit.statuses);
    space_.coveringMultipliers(0) = unit.coveringMultipliers;
    space_.costMultipliers(0) = unit.costMultipliers;
    return mark;
}

// Needs a non-null frontier, which atFrontier checks.
void UnitSearch::addToFrontier(int slot, std::vector<double> costMultipliers, NodeBounds bounds) {
    frontier_->push_back({node_.statuses(), space_.coveringMultipliers(slot),
                          std::move(costMultipliers), NodeIterations, bounds});
}

}  // namespace uflgen::solver
