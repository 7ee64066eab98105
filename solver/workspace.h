#pragma once

// What one thread's searches work in, the search of covers and the tree search in turn: the node
// and its relaxations, the multipliers of each depth, and the count of the nodes visited, to
// which the node limit applies.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "lagrangian_bound.h"
#include "node_state.h"

namespace uflgen::solver {

class Workspace {
public:
    // Sets stop itself once it has counted nodeLimit nodes, when there is a limit.
    Workspace(const Problem& problem, std::atomic<bool>& stop,
              std::optional<std::int64_t> nodeLimit);

    const Problem& problem() const { return node_.problem(); }
    NodeState& node() { return node_; }
    LagrangianBound& bound() { return bound_; }
    // Per slot, so that each child starts from its parent's (the searches say which slot a
    // node takes; never more than one a level).
    std::vector<double>& coveringMultipliers(int slot) { return covering_[slot]; }
    std::vector<double>& costMultipliers(int slot) { return cost_[slot]; }
    // The problem's available pairs: what each subgradient step reads.
    std::int64_t pairCount() const { return pairCount_; }

    // Counts a node unless the search is to stop; false when it is.
    bool enterNode();
    bool stopping() const { return stop_.load(std::memory_order_relaxed); }
    std::int64_t nodes() const { return nodes_.load(std::memory_order_relaxed); }

private:
    NodeState node_;
    LagrangianBound bound_;
    std::vector<std::vector<double>> covering_;
    std::vector<std::vector<double>> cost_;
    const std::int64_t pairCount_;
    std::atomic<bool>& stop_;
    const std::optional<std::int64_t> nodeLimit_;
    std::atomic<std::int64_t> nodes_ = 0;
};

}  // namespace uflgen::solver
