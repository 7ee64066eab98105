#pragma once

// Lower bounds for a search node from the Lagrangian relaxation of the assignment constraints
// of the strong formulation (each client served once, never by a closed facility), improved by
// subgradient steps on one multiplier per client.
//
// Two relaxations share the code. The covering one asks how many more facilities the unserved
// clients need at least, with every facility at cost 1 and every pair at cost 0; its value
// rounded up is a valid count because the count is a whole number. The cost one bounds the
// node's cost and may require that many facilities, which the plain relaxation cannot see.
//
// Every bound returned is the value as evaluated in doubles less the most that its rounding may
// have added (SumRoundingError), so that it bounds the exact value too, also with one penalty
// added to it.

#include <atomic>
#include <span>
#include <vector>

#include "node_state.h"

namespace uflgen::solver {

class LagrangianBound {
public:
    explicit LagrangianBound(const Problem& problem);

    // Starting multipliers for the root, from sharing each fixed cost among its clients.
    static std::vector<double> CoveringStart(const Problem& problem);
    static std::vector<double> CostStart(const Problem& problem);

    // A lower bound on the number of free facilities any solution in the node must open; -1
    // when none can serve every client. Stops early once the bound reaches `enough`. The
    // multipliers are improved in place.
    int facilitiesNeeded(const NodeState& node, std::vector<double>& multipliers, int iterations,
                         int enough);

    // After facilitiesNeeded, for a node with unserved clients: whether every solution that
    // opens (or closes) the free facility needs at least `count` free facilities.
    bool openingNeeds(int facility, int count) const;
    bool closingNeeds(int facility, int count) const;

    // A lower bound on the cost of every solution in the node that opens at least `needed` free
    // facilities; stops early once it reaches `target`. The multipliers are improved in place.
    double costBound(const NodeState& node, int needed, std::vector<double>& multipliers,
                     int iterations, double target);

    // For the root, whose bounds hold for the whole problem, while they are set: each better
    // cost bound found is stored in the sink unless it holds a better one, and the steps of
    // either relaxation end once the stop flag is set.
    void watchRoot(std::atomic<double>* sink, const std::atomic<bool>* stop) {
        sink_ = sink;
        stop_ = stop;
    }

    // After costBound (or facilitiesNeeded, for the covering bound): how much the bound rises if
    // the free facility is fixed open or closed.
    double openingPenalty(int facility) const;
    double closingPenalty(int facility) const;
    double reducedCost(int facility) const { return reduced_[facility]; }
    // After costBound: whether the relaxed solution opens the facility.
    bool selected(int facility) const { return selected_[facility]; }
    // After costBound: whether the relaxed solution opens more facilities than those of negative
    // reduced cost, to reach the count it was asked for.
    bool countBinds() const { return countBinds_; }

private:
    enum class Relaxation { Covering, Cost };

    double improve(Relaxation relaxation, const NodeState& node, int needed,
                   std::vector<double>& multipliers, int iterations, double target);
    double evaluate(Relaxation relaxation, const NodeState& node, std::span<const double> u,
                    int needed);
    void computeSubgradient(Relaxation relaxation, std::span<const double> u);
    double coveringReducedCost(int facility, std::span<const double> u) const;
    double costReducedCost(int facility, std::span<const double> u) const;
    double roundingError(Relaxation relaxation, const NodeState& node,
                         std::span<const double> u) const;
    void publish(double bound) const;
    double magnitude(Relaxation relaxation, int facility) const;
    void selectFacilities(int negativeCount, int needed);
    // Keeps what the penalties need from the last evaluation.
    void recordSelection();
    void project(std::span<double> u) const;
    void setCaps(Relaxation relaxation, const NodeState& node);

    const Problem& problem_;
    const int longestSum_;
    std::vector<double> caps_;         // the most each client's multiplier may usefully reach
    std::vector<double> reduced_;      // per facility, at the last evaluation
    std::vector<bool> selected_;       // per facility, at the last evaluation
    std::vector<int> free_;            // the free facilities, selected ones first
    std::vector<int> nonNegative_;     // those of them of reduced cost 0 or more, while evaluating
    std::vector<double> subgradient_;  // per client
    std::vector<double> best_;         // the best multipliers seen during one improve()
    int selectedCount_ = 0;
    int needed_ = 0;
    bool countBinds_ = false;
    double coveringBound_ = 0;  // at the last facilitiesNeeded
    double lastSelected_ = 0;   // the highest reduced cost among the selected
    double firstRejected_ = 0;  // the lowest reduced cost among the others
    std::atomic<double>* sink_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace uflgen::solver
