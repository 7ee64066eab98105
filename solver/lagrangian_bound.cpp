#include "lagrangian_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pair_costs.h"
#include "rounding_margins.h"

// An inner loop compiled twice, with what it calls, for processors with AVX2 and for the others,
// and chosen as the program starts (by GCC; Clang asks it of the declaration in the header as
// well), elsewhere once for all.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define WIDE_REGISTERS __attribute__((target_clones("avx2", "default"), flatten))
#else
#define WIDE_REGISTERS
#endif

namespace uflgen::solver {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Steps shrink after this many evaluations without a better bound.
constexpr int PatienceIterations = 4;
// Each node starts from its parent's multipliers with only a few steps to take, and the Polyak
// step to the target tends to fall short there: twice the step proves the panel's optima with
// a fifth fewer nodes than the plain one (one and a half times and three times do no better).
constexpr double FirstStepScale = 2.0;
constexpr double SmallestStepScale = 1e-4;
// The cost relaxation's steps aim past their target, the least bound that prunes, by this share
// of it, so that the last step tends to land past the target rather than just short of it:
// aimed at the target itself, the panel's codes take 5 % more nodes. As a share it asks the same
// of a problem whose costs are all scaled by a power of ten.
constexpr double AimPastTarget = 2e-7;

// The most terms that one value of a relaxation adds in a row: a reduced cost sums its
// facility's pairs onto the opening cost, and the value sums the open fixed costs, the selected
// reduced costs and a term per client.
int LongestSum(const Problem& problem) {
    std::size_t mostPairs = 0;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        mostPairs = std::max(mostPairs, problem.facilityArcs(facility).size());
    }
    return static_cast<int>(mostPairs) + 1 + problem.facilityCount() + problem.clientCount() + 1;
}

// Per client, the least over its facilities of its pair's cost (0 in the covering relaxation)
// plus the facility's opening cost (1) shared among all the facility's clients.
std::vector<double> SharedStart(const Problem& problem, bool covering) {
    std::vector<double> u(problem.clientCount(), Infinity);
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        ArcRange arcs = problem.facilityArcs(facility);
        double degree = static_cast<double>(arcs.size());
        double opening = covering ? 1.0 : static_cast<double>(problem.fixedCost(facility));
        for (const Arc& arc : arcs) {
            double pair = covering ? 0.0 : static_cast<double>(arc.cost);
            u[arc.index] = std::min(u[arc.index], pair + opening / degree);
        }
    }
    for (double& share : u) {
        share = std::isfinite(share) ? share : 0.0;
    }
    return u;
}

}  // namespace

LagrangianBound::LagrangianBound(const Problem& problem)
    : problem_(problem),
      longestSum_(LongestSum(problem)),
      caps_(problem.clientCount()),
      reduced_(problem.facilityCount()),
      selected_(problem.facilityCount()),
      subgradient_(problem.clientCount()) {}

std::vector<double> LagrangianBound::CoveringStart(const Problem& problem) {
    return SharedStart(problem, true);
}

std::vector<double> LagrangianBound::CostStart(const Problem& problem) {
    return SharedStart(problem, false);
}

int LagrangianBound::facilitiesNeeded(const NodeState& node, std::vector<double>& multipliers,
                                      int iterations, int enough) {
    if (node.unservedCount() == 0) {
        return 0;
    }
    double target = LeastBoundProving(enough);
    double bound = improve(Relaxation::Covering, node, 0, multipliers, iterations, target);
    if (bound == Infinity) {
        return -1;
    }
    recordSelection();
    coveringBound_ = bound;
    return WholeCount(bound);
}

bool LagrangianBound::openingNeeds(int facility, int count) const {
    return coveringBound_ + openingPenalty(facility) >= LeastBoundProving(count);
}

bool LagrangianBound::closingNeeds(int facility, int count) const {
    return coveringBound_ + closingPenalty(facility) >= LeastBoundProving(count);
}

double LagrangianBound::costBound(const NodeState& node, int needed,
                                  std::vector<double>& multipliers, int iterations, double target) {
    double bound = improve(Relaxation::Cost, node, needed, multipliers, iterations, target);
    if (bound != Infinity) {
        recordSelection();
    }
    return bound;
}

void LagrangianBound::publish(double bound) const {
    double known = sink_->load();
    while (bound > known && !sink_->compare_exchange_weak(known, bound)) {
    }
}

// An unselected facility forced in is either added to the selection or takes the place of
// the dearest selected one (none when nothing is selected: lastSelected_ is then -infinity).
double LagrangianBound::openingPenalty(int facility) const {
    if (selected_[facility]) {
        return 0;
    }
    double added = reduced_[facility];
    double swapped = reduced_[facility] - lastSelected_;
    return std::min(added, swapped);
}

// A selected facility forced out is either dropped, when more than the needed count are
// selected, or gives its place to the cheapest unselected one (none when all are selected:
// firstRejected_ is then infinity).
double LagrangianBound::closingPenalty(int facility) const {
    if (!selected_[facility]) {
        return 0;
    }
    double dropped = selectedCount_ > needed_ ? -reduced_[facility] : Infinity;
    double swapped = firstRejected_ - reduced_[facility];
    return std::min(dropped, swapped);
}

// Subgradient ascent with Polyak steps towards the target; the covering relaxation has no
// target of its own and aims one unit above its best bound, the next count it could prove. The
// steps follow the values as evaluated; the bound returned is the best of them less its rounding
// error, and so is what the target is compared with.
double LagrangianBound::improve(Relaxation relaxation, const NodeState& node, int needed,
                                std::vector<double>& multipliers, int iterations, double target) {
    setCaps(relaxation, node);
    project(multipliers);
    best_ = multipliers;
    double bestBound = -Infinity;
    double scale = FirstStepScale;
    int sinceBetter = 0;
    // Whether the relaxed solution held now is that of the best multipliers, so that they need
    // not be evaluated again at the end.
    bool holdsBest = false;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        double bound = evaluate(relaxation, node, multipliers, needed);
        if (bound == Infinity) {
            return Infinity;
        }
        holdsBest = bound > bestBound;
        if (holdsBest) {
            bestBound = bound;
            best_ = multipliers;
            sinceBetter = 0;
            if (sink_ != nullptr && relaxation == Relaxation::Cost) {
                publish(bound - roundingError(relaxation, node, multipliers));
            }
        } else if (++sinceBetter >= PatienceIterations) {
            scale /= 2;
            sinceBetter = 0;
        }
        double aim = relaxation == Relaxation::Covering
                         ? std::floor(bestBound) + 1
                         : target + AimPastTarget * (1 + std::abs(target));
        // The rounding error is worth its work only where the bound may have reached the target.
        if ((holdsBest && bound >= target &&
             bound - roundingError(relaxation, node, multipliers) >= target) ||
            scale < SmallestStepScale ||
            (stop_ != nullptr && stop_->load(std::memory_order_relaxed))) {
            break;
        }
        computeSubgradient(relaxation, multipliers);
        double norm = 0;
        for (double g : subgradient_) {
            norm += g * g;
        }
        if (norm == 0) {
            break;  // the relaxed solution is feasible, so no multiplier does better
        }
        double step = scale * (aim - bound) / norm;
        for (int client = 0; client < problem_.clientCount(); ++client) {
            multipliers[client] += step * subgradient_[client];
        }
        project(multipliers);
        holdsBest = false;
    }
    if (!holdsBest) {
        multipliers = best_;
        bestBound = evaluate(relaxation, node, multipliers, needed);
    }
    return bestBound - roundingError(relaxation, node, multipliers);
}

// The relaxation's value at u: each free facility on its own, opened when its reduced cost is
// negative or when it is among the cheapest `needed`; each client pays its multiplier, but no
// more than an open facility already charges it.
double LagrangianBound::evaluate(Relaxation relaxation, const NodeState& node,
                                 std::span<const double> u, int needed) {
    free_.clear();
    nonNegative_.clear();
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        if (node.status(facility) != FacilityStatus::Free) {
            continue;
        }
        double reduced = relaxation == Relaxation::Covering ? coveringReducedCost(facility, u)
                                                            : costReducedCost(facility, u);
        reduced_[facility] = reduced;
        (reduced < 0 ? free_ : nonNegative_).push_back(facility);
    }
    int negativeCount = static_cast<int>(free_.size());
    free_.insert(free_.end(), nonNegative_.begin(), nonNegative_.end());
    if (static_cast<int>(free_.size()) < needed) {
        return Infinity;
    }
    selectFacilities(negativeCount, needed);
    double value =
        relaxation == Relaxation::Covering ? 0.0 : static_cast<double>(node.openFixedCost());
    for (int i = 0; i < selectedCount_; ++i) {
        value += reduced_[free_[i]];
    }
    for (int client = 0; client < problem_.clientCount(); ++client) {
        value += std::min(u[client], caps_[client]);
    }
    return value;
}

// After evaluate at u: the most that its value, or its value plus one penalty, may be off by.
// It sums the terms in absolute value: the open fixed costs, a selected facility's twice (its
// reduced cost, and the terms that this sums), twice the largest of a free facility's (for the
// one or two reduced costs of a penalty), and the clients' payments.
double LagrangianBound::roundingError(Relaxation relaxation, const NodeState& node,
                                      std::span<const double> u) const {
    double terms =
        relaxation == Relaxation::Covering ? 0.0 : static_cast<double>(node.openFixedCost());
    double largest = 0;
    for (std::size_t i = 0; i < free_.size(); ++i) {
        double facility = magnitude(relaxation, free_[i]);
        largest = std::max(largest, facility);
        terms += static_cast<int>(i) < selectedCount_ ? 2 * facility : 0.0;
    }
    terms += 2 * largest;
    for (int client = 0; client < problem_.clientCount(); ++client) {
        terms += std::min(u[client], caps_[client]);
    }
    return SumRoundingError(longestSum_, terms);
}

// The facility's opening term and the pairs' terms of its reduced cost, in absolute value: the
// pairs' terms are never positive, so they sum to the opening term less the reduced cost.
double LagrangianBound::magnitude(Relaxation relaxation, int facility) const {
    double opening = relaxation == Relaxation::Covering
                         ? 1.0
                         : static_cast<double>(problem_.fixedCost(facility));
    return 2 * opening - reduced_[facility];
}

// Every pair costs 0 in the covering relaxation and no multiplier is negative, so each client
// takes its whole multiplier off the facility's cost of 1.
double LagrangianBound::coveringReducedCost(int facility, std::span<const double> u) const {
    double reduced = 1.0;
    for (std::int32_t client : problem_.facilityClients(facility)) {
        reduced -= u[client];
    }
    return reduced;
}

// The sum over the pairs of min(0, cost - paying), in eight sums side by side, so that each
// addition need not wait for the one before and the processor adds four or two at once: the most
// time of the search goes here. Each sum is a shorter run of additions than LongestSum counts.
template <typename Costs, typename Paying>
double SumOfSavings(Costs costs, Paying paying) {
    auto term = [&](std::size_t i) {
        return std::min(0.0, static_cast<double>(costs[i]) - paying(i));
    };
    // Named rather than an array: so the compiler keeps them in registers without AVX2 too.
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    std::size_t i = 0;
    for (; i + 8 <= costs.size(); i += 8) {
        a += term(i);
        b += term(i + 1);
        c += term(i + 2);
        d += term(i + 3);
        e += term(i + 4);
        f += term(i + 5);
        g += term(i + 6);
        h += term(i + 7);
    }
    for (; i < costs.size(); ++i) {
        a += term(i);
    }
    return ((a + b) + (c + d)) + ((e + f) + (g + h));
}

// A facility that serves every client reads the multipliers in a row. On a processor with AVX2
// the sums run four to a register instead of two (the class of dear facilities at 250 takes 40 %
// less time a node): the same additions in the same order, so the bounds, and the nodes of a
// search, are the same on every machine.
WIDE_REGISTERS double LagrangianBound::costReducedCost(int facility,
                                                       std::span<const double> u) const {
    double sum = VisitPairs(problem_, facility, [&](auto clients, auto costs) {
        if (clients.size() == u.size()) {
            return SumOfSavings(costs, [&](std::size_t i) { return u[i]; });
        }
        return SumOfSavings(costs, [&](std::size_t i) { return u[clients[i]]; });
    });
    return static_cast<double>(problem_.fixedCost(facility)) + sum;
}

// free_ holds the facilities of negative reduced cost first.
void LagrangianBound::selectFacilities(int negativeCount, int needed) {
    needed_ = needed;
    countBinds_ = negativeCount < needed;
    selectedCount_ = std::max(negativeCount, needed);
    if (negativeCount < needed) {
        std::nth_element(free_.begin() + negativeCount, free_.begin() + selectedCount_ - 1,
                         free_.end(), [this](int a, int b) { return reduced_[a] < reduced_[b]; });
    }
}

void LagrangianBound::recordSelection() {
    std::fill(selected_.begin(), selected_.end(), false);
    auto selectedEnd = free_.begin() + selectedCount_;
    lastSelected_ = -Infinity;
    for (auto it = free_.begin(); it != selectedEnd; ++it) {
        selected_[*it] = true;
        lastSelected_ = std::max(lastSelected_, reduced_[*it]);
    }
    firstRejected_ = Infinity;
    for (auto it = selectedEnd; it != free_.end(); ++it) {
        firstRejected_ = std::min(firstRejected_, reduced_[*it]);
    }
}

// Each client wants to be served once: +1 for itself, -1 for every selected facility that
// serves it in the relaxed solution.
WIDE_REGISTERS void LagrangianBound::computeSubgradient(Relaxation relaxation,
                                                        std::span<const double> u) {
    const bool covering = relaxation == Relaxation::Covering;
    for (int client = 0; client < problem_.clientCount(); ++client) {
        subgradient_[client] = u[client] < caps_[client] ? 1.0 : 0.0;
    }
    for (int i = 0; i < selectedCount_; ++i) {
        if (covering) {
            // Every pair costs 0 here, and serves its client wherever the multiplier is positive.
            for (std::int32_t client : problem_.facilityClients(free_[i])) {
                subgradient_[client] -= 0.0 < u[client] ? 1.0 : 0.0;
            }
            continue;
        }
        VisitPairs(problem_, free_[i], [&](auto clients, auto costs) {
            if (clients.size() == subgradient_.size()) {
                for (std::size_t k = 0; k < clients.size(); ++k) {
                    subgradient_[k] -= static_cast<double>(costs[k]) < u[k] ? 1.0 : 0.0;
                }
                return;
            }
            for (std::size_t k = 0; k < clients.size(); ++k) {
                subgradient_[clients[k]] -=
                    static_cast<double>(costs[k]) < u[clients[k]] ? 1.0 : 0.0;
            }
        });
    }
}

void LagrangianBound::project(std::span<double> u) const {
    for (int client = 0; client < problem_.clientCount(); ++client) {
        u[client] = std::clamp(u[client], 0.0, caps_[client]);
    }
}

void LagrangianBound::setCaps(Relaxation relaxation, const NodeState& node) {
    for (int client = 0; client < problem_.clientCount(); ++client) {
        bool served = node.serving(client) != Unserved;
        if (relaxation == Relaxation::Covering) {
            caps_[client] = served ? 0.0 : Infinity;
        } else {
            caps_[client] = served ? static_cast<double>(node.serving(client)) : Infinity;
        }
    }
}

}  // namespace uflgen::solver
