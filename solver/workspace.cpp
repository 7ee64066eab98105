#include "workspace.h"

namespace uflgen::solver {
namespace {

std::int64_t PairCount(const Problem& problem) {
    std::int64_t pairs = 0;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        pairs += static_cast<std::int64_t>(problem.facilityArcs(facility).size());
    }
    return pairs;
}

// Each branching fixes at least one free facility, so a node lies at most one level per
// facility below the root, and its children one more: the levels that keep multipliers.
int MultiplierLevels(const Problem& problem) { return problem.facilityCount() + 2; }

}  // namespace

Workspace::Workspace(const Problem& problem, std::atomic<bool>& stop,
                     std::optional<std::int64_t> nodeLimit)
    : node_(problem),
      bound_(problem),
      covering_(MultiplierLevels(problem)),
      cost_(MultiplierLevels(problem)),
      pairCount_(PairCount(problem)),
      stop_(stop),
      nodeLimit_(nodeLimit) {}

bool Workspace::enterNode() {
    if (nodeLimit_ && nodes() >= *nodeLimit_) {
        stop_ = true;
    }
    if (stopping()) {
        return false;
    }
    nodes_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

}  // namespace uflgen::solver
