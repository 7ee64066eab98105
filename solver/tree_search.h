#pragma once

// Depth-first branch and bound below one node. At each node a client's last free facility opens,
// a node whose clients are all served is offered to the incumbent, the covering relaxation counts
// the facilities that the node still needs and fixes those whose opening or closing alone would
// need too many, the cost relaxation bounds the node and fixes facilities by their penalties, and
// the node branches by the rule of branching.h. Costs are whole numbers, so a bound above the
// incumbent minus one prunes (rounding_margins.h says how far a bound is trusted).

#include <optional>
#include <vector>

#include "incumbent.h"
#include "unit_search.h"
#include "work_unit.h"
#include "workspace.h"

namespace uflgen::solver {

class TreeSearch : private UnitSearch {
public:
    TreeSearch(Workspace& space, Incumbent& incumbent);

    // Explores the unit's subtree until done or until the workspace is to stop, and returns a
    // lower bound on the solutions it left unexplored: infinity when it finished. With
    // `frontier`, the nodes `splitDepth` branchings below the unit are bounded and, unless
    // pruned, collected there instead of explored further.
    double explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier = nullptr,
                   int splitDepth = 0);

private:
    // Where a node is: its depth below the unit, and the workspace's slot of multipliers that it
    // starts from and improves. A node's last child takes its parent's slot and the others the
    // next one, so that the slots in use are the nodes of the path with children still to visit,
    // not every level of it: on a dense 1000 x 1000 instance the path reaches some 150 levels,
    // 16 bytes a client each on every thread.
    struct Place {
        int depth;
        int slot;
    };

    void visit(Place place, NodeBounds bounds);
    // Tightens the inherited bounds; returns the Lagrangian bound that the penalties belong to,
    // or nothing when the node holds nothing better than the incumbent.
    std::optional<double> boundUnlessPruned(Place place, NodeBounds& bounds);
    void branchOnClient(Place place, const NodeBounds& bounds);
    void branchOnFacility(Place place, const NodeBounds& bounds);
    void visitChild(Place place, const NodeBounds& bounds, bool last);
    void offerIfServed();
    void offerRelaxedSolution();
    struct PruningCount {
        int enough;
        int free;
    };
    PruningCount countThatPrunes() const;

    double unexploredBound_ = 0;
};

}  // namespace uflgen::solver
