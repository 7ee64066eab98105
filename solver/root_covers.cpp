#include "root_covers.h"

#include <optional>

#include "heuristics.h"
#include "local_search.h"

namespace uflgen::solver {
namespace {

// The root's covering steps are split into rounds that each end in a cover: the multipliers
// move enough within a round to give a different one.
constexpr int CoverRounds = 30;
constexpr int CoverRoundIterations = 50;

}  // namespace

void OfferRootCovers(Workspace& space, Incumbent& incumbent, WorkUnit& root, int threads,
                     const LocalSearchLimits& limits) {
    const Problem& problem = space.problem();
    NodeState& node = space.node();
    std::size_t mark = node.mark();
    node.apply(root.statuses);
    std::optional<Solution> best;
    for (int round = 0; round < CoverRounds && !space.stopping(); ++round) {
        // No count reaches one more than all the facilities, so the steps never stop early.
        if (space.bound().facilitiesNeeded(node, root.coveringMultipliers, CoverRoundIterations,
                                           problem.facilityCount() + 1) <= 1) {
            break;  // one facility may serve everyone: the count says nothing then
        }
        Solution cover = CoverFromMultipliers(problem, root.coveringMultipliers);
        if (!best || cover.cost < best->cost) {
            best = std::move(cover);
        }
    }
    if (best) {
        Solution improved = ImproveLocally(problem, *std::move(best), threads, limits);
        incumbent.offer(improved.cost, improved.openFacilities);
    }
    node.undo(mark);
}

}  // namespace uflgen::solver
