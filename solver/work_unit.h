#pragma once

// The subtrees that the threads take from: the top of each tree (the tree search's and the
// search of covers') is split into units, and each is searched to its end by one thread.

#include <vector>

#include "node_state.h"

namespace uflgen::solver {

// Subgradient iterations per relaxation: many at the root, where every node starts from, and
// a few below it, where the multipliers of the parent are nearly right. Twenty below the root
// prove the panel's codes with 44 % fewer nodes than ten and in 12 % less time, and the uniform
// family's class of cheap facilities at 200 facilities and clients in a third less time; on its
// class of dearer facilities they take about as long; thirty gain nothing more.
inline constexpr int RootIterations = 1500;
inline constexpr int NodeIterations = 20;

// What holds for every solution below a node: its cost and its number of open facilities are
// at least these. A child inherits them, since its solutions are some of its parent's.
struct NodeBounds {
    double cost = 0;
    int facilities = 0;
    // Whether the covering count may still tell below the node: false once neither may it prune
    // nor did the cost relaxation need it (it opened more facilities than the count asks). Only
    // then do the nodes below skip the covering relaxation, which on instances of cheap
    // facilities or dear pairs costs about as much as the cost relaxation and never tells.
    bool countTells = true;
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

// The whole tree: every facility free but those whose choice cannot matter (one that serves
// nobody is closed, one that costs nothing opens), the multipliers from sharing each fixed cost.
WorkUnit RootUnit(const Problem& problem);

}  // namespace uflgen::solver
