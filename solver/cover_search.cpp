#include "cover_search.h"

#include <algorithm>

#include "facility_fixing.h"
#include "local_search.h"

namespace uflgen::solver {
namespace {

// The search of covers alone gives up its proof past this many pairs read by its subgradient
// steps, a few seconds' work, so that no instance spends long on a proof it may not need. The
// panel's codes read a quarter of it at most: some 50,000 nodes of ten steps over 1,000 pairs.
constexpr std::int64_t CoverWorkBudget = 2'000'000'000;
// Each cover found is improved with a hundredth of the first solution's local search: on the
// generated codes a hundredth of that again gives the same search, while on a large instance
// many covers each at the full budget would cost seconds.
constexpr std::int64_t CoverImprovementWork = LocalSearchWork / 100;

}  // namespace

SharedCovers::SharedCovers(int fewestKnown) : fewest(fewestKnown), workLeft(CoverWorkBudget) {}

CoverSearch::CoverSearch(Workspace& space, Incumbent& incumbent, SharedCovers& covers)
    : UnitSearch(space, incumbent), covers_(covers) {}

int CoverSearch::explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier, int splitDepth) {
    unitCount_ = 0;
    std::size_t mark = start(unit, frontier, splitDepth);
    visit(0);
    node_.undo(mark);
    return unitCount_;
}

// Prunes by the count alone: a cover is only of use here when it has fewer facilities than the
// fewest found so far.
void CoverSearch::visit(int depth) {
    if (node_.deadEnd() || covers_.stopped.load(std::memory_order_relaxed)) {
        return;
    }
    std::int64_t work = iterations(depth) * space_.pairCount();
    if (covers_.workLeft.fetch_sub(work, std::memory_order_relaxed) < work || !space_.enterNode()) {
        covers_.stopped = true;
        return;
    }
    std::size_t mark = node_.mark();
    OpenForcedFacilities(node_);
    int enough = fewest() - node_.openCount();
    if (node_.unservedCount() == 0 || enough <= 0) {
        coverOrBranch(depth);
    } else {
        int needed = bound_.facilitiesNeeded(node_, space_.coveringMultipliers(depth),
                                             iterations(depth), enough);
        if (depth == 0) {
            unitCount_ = node_.openCount() + std::max(0, needed);
        }
        if (needed >= 0 && needed < enough && FixByCount(node_, bound_, enough, needed)) {
            coverOrBranch(depth);
        }
    }
    node_.undo(mark);
}

void CoverSearch::coverOrBranch(int depth) {
    if (node_.openCount() >= fewest()) {
        return;
    }
    if (node_.unservedCount() == 0) {
        offerCover();
        return;
    }
    if (atFrontier(depth)) {
        addToFrontier(depth, {}, {});
        return;
    }
    for (int facility : branching_.childrenOf(branching_.clientToBranchOn())) {
        std::size_t mark = node_.mark();
        node_.open(facility);
        space_.coveringMultipliers(depth + 1) = space_.coveringMultipliers(depth);
        visit(depth + 1);
        node_.undo(mark);
        node_.close(facility);
    }
}

int CoverSearch::fewest() const { return covers_.fewest.load(std::memory_order_relaxed); }

// Another thread may have found a smaller cover since this one was counted.
void CoverSearch::offerCover() {
    int count = node_.openCount();
    int known = fewest();
    while (count < known &&
           !covers_.fewest.compare_exchange_weak(known, count, std::memory_order_relaxed)) {
    }
    std::vector<int> open = node_.openFacilities();
    Cost cost = *SolutionCost(problem_, open);
    Solution improved =
        ImproveLocally(problem_, {std::move(open), cost}, 1, {.workBudget = CoverImprovementWork});
    incumbent_.offer(improved.cost, improved.openFacilities);
}

}  // namespace uflgen::solver
