#pragma once

// What the two searches of a unit's subtree, the tree search and the search of covers, share:
// the thread's workspace, the incumbent they feed, the branching rule, and the frontier where a
// split of the tree collects the nodes some branchings below the unit instead of exploring them.

#include <cstddef>
#include <vector>

#include "branching.h"
#include "incumbent.h"
#include "work_unit.h"
#include "workspace.h"

namespace uflgen::solver {

class UnitSearch {
protected:
    UnitSearch(Workspace& space, Incumbent& incumbent);

    // Applies the unit's fixings and starting multipliers to the workspace's depth 0, and
    // returns the mark to undo the fixings to.
    std::size_t start(const WorkUnit& unit, std::vector<WorkUnit>* frontier, int splitDepth);
    // The subgradient iterations of a node at the depth below the unit.
    int iterations(int depth) const { return depth == 0 ? unitIterations_ : NodeIterations; }
    // Whether a node at the depth goes to the frontier instead of being explored.
    bool atFrontier(int depth) const { return frontier_ != nullptr && depth == splitDepth_; }
    // A unit of the node, with the covering multipliers of the workspace's slot.
    void addToFrontier(int slot, std::vector<double> costMultipliers, NodeBounds bounds);

    Workspace& space_;
    const Problem& problem_;
    NodeState& node_;
    LagrangianBound& bound_;
    Incumbent& incumbent_;
    const BranchingRule branching_;

private:
    std::vector<WorkUnit>* frontier_ = nullptr;
    int splitDepth_ = 0;
    int unitIterations_ = 0;
};

}  // namespace uflgen::solver
