#pragma once

// The search of covers alone, every facility at cost 1 and every pair at 0, for one with fewer
// facilities than the incumbent opens; each one found is offered, improved locally. When it ends
// it has proven the fewest facilities that every solution opens. On the generated codes the fixed
// costs dwarf the rest, and a node whose relaxation counts fewer facilities than every solution
// opens can hardly be pruned by its cost. It prunes by the count alone and branches by the same
// rule as the tree search.

#include <atomic>
#include <cstdint>
#include <vector>

#include "incumbent.h"
#include "unit_search.h"
#include "work_unit.h"
#include "workspace.h"

namespace uflgen::solver {

// What the threads that search the covers together share. A cover found by one prunes the
// others' nodes at once, and the work budget is spent by all of them together.
struct SharedCovers {
    explicit SharedCovers(int fewestKnown);

    // A count of facilities that every solution opens at least: the fewest found, when the
    // search ended, else the root's covering count.
    int provenFewest(int rootCount) const { return stopped ? rootCount : fewest.load(); }

    // The fewest facilities of a cover found so far; it only falls.
    std::atomic<int> fewest;
    std::atomic<std::int64_t> workLeft;
    // Set when the search ended before its end: the fewest found proves nothing then.
    std::atomic<bool> stopped = false;
};

class CoverSearch : private UnitSearch {
public:
    CoverSearch(Workspace& space, Incumbent& incumbent, SharedCovers& covers);

    // Searches the covers below the unit. With `frontier`, the nodes `splitDepth` branchings
    // below the unit are collected there unless pruned, instead of explored further. Returns
    // the covering count of the unit's own node: a count of facilities that every solution
    // below it opens; 0 when the node was not bounded.
    int explore(const WorkUnit& unit, std::vector<WorkUnit>* frontier = nullptr,
                int splitDepth = 0);

private:
    void visit(int depth);
    void coverOrBranch(int depth);
    void offerCover();
    int fewest() const;

    SharedCovers& covers_;
    // The covering count of the unit's node.
    int unitCount_ = 0;
};

}  // namespace uflgen::solver
