#pragma once

// Fixes free facilities of a node by what every solution in it that could beat the incumbent
// does, so that the search need not branch on them: a client's last free facility opens, and a
// facility whose opening (or closing) alone would take the node past what prunes it is fixed
// the other way.

#include "incumbent.h"
#include "lagrangian_bound.h"
#include "node_state.h"

namespace uflgen::solver {

// An unserved client with a single free facility left needs it, so it opens without a node of
// its own.
void OpenForcedFacilities(NodeState& node);

// After bound.facilitiesNeeded: fixes free facilities whose covering penalty alone raises the
// count to `enough`, and lowers `needed` by the facilities it opens. Every solution in the node
// opens at least `needed` free facilities; those it opens here are among them, so the rest still
// need that many less. False when the node then holds no solution.
bool FixByCount(NodeState& node, const LagrangianBound& bound, int enough, int& needed);

// After bound.costBound, which gave `lagrangianBound`: fixes free facilities whose penalty alone
// prunes at the incumbent. False when the node then holds no solution.
bool FixByPenalties(NodeState& node, const LagrangianBound& bound, double lagrangianBound,
                    const Incumbent& incumbent);

}  // namespace uflgen::solver
