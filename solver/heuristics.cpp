#include "heuristics.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>

namespace uflgen::solver {
namespace {

// Ranks a facility to add: first the clients it would newly serve, then what it saves.
struct Gain {
    int newlyServed = 0;
    Cost saving = 0;
    auto operator<=>(const Gain&) const = default;
};

Gain GainOfOpening(const Problem& problem, int facility, const std::vector<Cost>& serving) {
    Gain gain{0, -problem.fixedCost(facility)};
    for (const Arc& arc : problem.facilityArcs(facility)) {
        if (serving[arc.index] == Unserved) {
            ++gain.newlyServed;
        } else if (arc.cost < serving[arc.index]) {
            gain.saving += serving[arc.index] - arc.cost;
        }
    }
    return gain;
}

// Opens the best facility while one serves someone new or saves more than it costs.
std::vector<int> GreedyOpening(const Problem& problem, const std::vector<int>& start) {
    std::vector<Cost> serving(problem.clientCount(), Unserved);
    std::vector<bool> open(problem.facilityCount(), false);
    auto openFacility = [&](int facility) {
        open[facility] = true;
        for (const Arc& arc : problem.facilityArcs(facility)) {
            serving[arc.index] = std::min(serving[arc.index], arc.cost);
        }
    };
    for (int facility : start) {
        openFacility(facility - 1);
    }
    for (;;) {
        int best = -1;
        Gain bestGain;
        for (int facility = 0; facility < problem.facilityCount(); ++facility) {
            if (open[facility]) {
                continue;
            }
            Gain gain = GainOfOpening(problem, facility, serving);
            if ((gain.newlyServed > 0 || gain.saving > 0) && (best < 0 || gain > bestGain)) {
                best = facility;
                bestGain = gain;
            }
        }
        if (best < 0) {
            break;
        }
        openFacility(best);
    }
    std::vector<int> result;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        if (open[facility]) {
            result.push_back(facility + 1);
        }
    }
    return result;
}

Cost CostOrUnserved(const Problem& problem, const std::vector<int>& openFacilities) {
    return SolutionCost(problem, openFacilities).value_or(Unserved);
}

std::vector<int> ClosedFacilities(const Problem& problem, const std::vector<int>& current) {
    std::vector<int> closed;
    for (int facility = 1; facility <= problem.facilityCount(); ++facility) {
        if (!std::ranges::binary_search(current, facility)) {
            closed.push_back(facility);
        }
    }
    return closed;
}

// Offers the neighbours that drop the facility at `first` (none: no facility), alone or with
// one after it, each with or without one facility more, to `better` until it takes one.
// Dropping two for one is what saves a whole facility when a cover has one too many.
template <typename Better>
bool SomeNeighbourDroppingIsBetter(const std::vector<int>& current, const std::vector<int>& closed,
                                   std::size_t first, Better better) {
    const std::size_t none = current.size();
    for (std::size_t second = first == none ? none : first + 1; second <= none; ++second) {
        std::vector<int> base;
        for (std::size_t kept = 0; kept < current.size(); ++kept) {
            if (kept != first && kept != second) {
                base.push_back(current[kept]);
            }
        }
        if (first != none && better(base)) {
            return true;
        }
        for (int added : closed) {
            std::vector<int> candidate = base;
            candidate.insert(std::ranges::upper_bound(candidate, added), added);
            if (better(candidate)) {
                return true;
            }
        }
    }
    return false;
}

std::int64_t CandidateWork(const Problem& problem, const std::vector<int>& candidate) {
    std::int64_t work = problem.clientCount();
    for (int facility : candidate) {
        work += static_cast<std::int64_t>(problem.facilityArcs(facility - 1).size());
    }
    return work;
}

// What an unserved client adds to a facility's weight beyond its multiplier: little beside a
// multiplier near a tenth (a facility's share of the count), but enough that clients whose
// multiplier is 0 still draw a facility.
constexpr double TieWeight = 1e-3;

// A candidate costs at least a pass over the clients, so asking this seldom costs next to
// nothing and still answers within a few milliseconds on the largest instances.
constexpr std::int64_t CandidatesPerStopCheck = 64;

}  // namespace

Solution CompleteGreedily(const Problem& problem, const std::vector<int>& openFacilities) {
    Solution solution{GreedyOpening(problem, openFacilities), 0};
    solution.cost = CostOrUnserved(problem, solution.openFacilities);
    for (std::size_t index = 0; index < solution.openFacilities.size();) {
        std::vector<int> fewer = solution.openFacilities;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(index));
        Cost cost = CostOrUnserved(problem, fewer);
        if (cost < solution.cost) {
            solution = {std::move(fewer), cost};
        } else {
            ++index;
        }
    }
    return solution;
}

Solution CoverFromMultipliers(const Problem& problem, std::span<const double> multipliers) {
    std::vector<bool> served(problem.clientCount(), false);
    std::vector<bool> open(problem.facilityCount(), false);
    std::vector<int> servedBy(problem.clientCount(), 0);
    std::vector<int> cover;
    for (;;) {
        int best = -1;
        double bestWeight = 0;
        for (int facility = 0; facility < problem.facilityCount(); ++facility) {
            if (open[facility]) {
                continue;
            }
            double weight = 0;
            for (const Arc& arc : problem.facilityArcs(facility)) {
                if (!served[arc.index]) {
                    weight += multipliers[arc.index] + TieWeight;
                }
            }
            if (weight > bestWeight) {
                best = facility;
                bestWeight = weight;
            }
        }
        if (best < 0) {
            break;  // every client is served
        }
        open[best] = true;
        cover.push_back(best);
        for (const Arc& arc : problem.facilityArcs(best)) {
            served[arc.index] = true;
            ++servedBy[arc.index];
        }
    }
    std::vector<int> kept;
    for (auto it = cover.rbegin(); it != cover.rend(); ++it) {
        auto arcs = problem.facilityArcs(*it);
        if (std::ranges::all_of(arcs, [&](const Arc& arc) { return servedBy[arc.index] > 1; })) {
            for (const Arc& arc : arcs) {
                --servedBy[arc.index];
            }
        } else {
            kept.push_back(*it + 1);
        }
    }
    std::ranges::sort(kept);
    return CompleteGreedily(problem, kept);
}

namespace {

// What the moves of one local search spend together: the work budget, the candidates since the
// stop check was last asked, and whether either has ended the search.
struct SearchSpending {
    std::atomic<std::int64_t> work = 0;
    std::atomic<std::int64_t> candidates = 0;
    std::atomic<bool> stop = false;
};

// One move of the local search, on one thread or many. The threads take the first facility
// dropped in turn, and of the better neighbours found the one that a scan in order meets first
// is taken, so that the search moves as it does on one thread while the budget and the stop
// check allow.
class ParallelMove {
public:
    ParallelMove(const Problem& problem, const Solution& solution, const StopCheck& stopped,
                 std::int64_t workBudget, SearchSpending& spending)
        : problem_(problem),
          solution_(solution),
          stopped_(stopped),
          workBudget_(workBudget),
          work_(spending.work),
          candidates_(spending.candidates),
          stop_(spending.stop),
          closed_(ClosedFacilities(problem, solution.openFacilities)),
          found_(solution.openFacilities.size() + 1),
          earliest_(found_.size()) {}

    std::optional<Solution> run(int threads) {
        {
            std::vector<std::jthread> helpers;
            try {
                for (int i = 1; i < threads; ++i) {
                    helpers.emplace_back([this] { scan(); });
                }
            } catch (const std::system_error&) {
                // Fewer threads take the same firsts in turn; the move is the same.
            }
            scan();
        }
        if (earliest_ >= found_.size()) {
            return std::nullopt;
        }
        return std::move(found_[earliest_]);
    }

private:
    void scan() {
        for (std::size_t first = next_++; first < earliest_; first = next_++) {
            auto better = [&](std::vector<int>& candidate) {
                if (stop_ || earliest_ < first) {
                    return false;
                }
                if (work_ > workBudget_ ||
                    (stopped_ && ++candidates_ % CandidatesPerStopCheck == 0 && stopped_())) {
                    stop_ = true;
                    return false;
                }
                work_ += CandidateWork(problem_, candidate);
                Cost cost = CostOrUnserved(problem_, candidate);
                if (cost >= solution_.cost) {
                    return false;
                }
                found_[first] = Solution{std::move(candidate), cost};
                return true;
            };
            if (SomeNeighbourDroppingIsBetter(solution_.openFacilities, closed_, first, better)) {
                std::size_t earliest = earliest_;
                while (first < earliest && !earliest_.compare_exchange_weak(earliest, first)) {
                }
            }
        }
    }

    const Problem& problem_;
    const Solution& solution_;
    const StopCheck& stopped_;
    const std::int64_t workBudget_;
    std::atomic<std::int64_t>& work_;
    std::atomic<std::int64_t>& candidates_;
    std::atomic<bool>& stop_;
    const std::vector<int> closed_;
    // Per first facility dropped, the first better neighbour that drops it, written by the one
    // thread that scans it.
    std::vector<std::optional<Solution>> found_;
    std::atomic<std::size_t> next_ = 0;
    // The earliest first facility dropped with a better neighbour: past it nothing is scanned.
    std::atomic<std::size_t> earliest_;
};

}  // namespace

Solution ImproveLocally(const Problem& problem, Solution solution, const StopCheck& stopped,
                        std::int64_t workBudget) {
    return ImproveLocally(problem, std::move(solution), 1, stopped, workBudget);
}

Solution ImproveLocally(const Problem& problem, Solution solution, int threads,
                        const StopCheck& stopped, std::int64_t workBudget) {
    SearchSpending spending;
    while (!spending.stop) {
        std::optional<Solution> moved =
            ParallelMove(problem, solution, stopped, workBudget, spending).run(threads);
        if (!moved) {
            break;
        }
        solution = *std::move(moved);
    }
    return solution;
}

Solution GreedyLocalSearch(const Problem& problem, const StopCheck& stopped, int threads) {
    return ImproveLocally(problem, CompleteGreedily(problem, {}), threads, stopped);
}

}  // namespace uflgen::solver
