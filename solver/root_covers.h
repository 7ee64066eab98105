#pragma once

// Covers drawn from the root's covering relaxation, a first solution beside the greedy one: the
// search then starts from a small cover, where the greedy start often opens one or two too many.

#include "incumbent.h"
#include "local_search.h"
#include "work_unit.h"
#include "workspace.h"

namespace uflgen::solver {

// Improves the root's covering multipliers a round of steps at a time, draws a cover from each
// round's multipliers and offers the best one, improved locally on `threads` threads within the
// limits. Ends early when the workspace is to stop.
void OfferRootCovers(Workspace& space, Incumbent& incumbent, WorkUnit& root, int threads,
                     const LocalSearchLimits& limits);

}  // namespace uflgen::solver
