#pragma once

// The branching rule that the tree search and the search of covers share. A node that still has
// unserved clients branches on one of them: child t opens the client's t-th free facility and
// closes the ones before it, so the children split the node's solutions by the first facility
// that serves the client. A node whose clients are all served branches on opening or closing one
// free facility. Both choices read the node's last relaxation.

#include <vector>

#include "lagrangian_bound.h"
#include "node_state.h"

namespace uflgen::solver {

class BranchingRule {
public:
    BranchingRule(const NodeState& node, const LagrangianBound& bound)
        : node_(node), bound_(bound) {}

    // Among the unserved clients with the fewest free facilities, the one whose facilities
    // would raise the last bound most if opened, summed: its children tend to be pruned
    // soonest. On the panel this takes 6 % fewer nodes in all than the first such client,
    // though a few codes take more.
    int clientToBranchOn() const;

    // The client's free facilities in the order of its children: by reduced cost, the one the
    // relaxation likes best first.
    std::vector<int> childrenOf(int client) const;

    // For a node whose clients are all served: the free facility of least reduced cost, or -1
    // when none is free. Its open child comes first.
    int facilityToBranchOn() const;

private:
    double openingPenaltySum(int client) const;

    const NodeState& node_;
    const LagrangianBound& bound_;
};

}  // namespace uflgen::solver
