#include <uflgen/solver/solver.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "cover_search.h"
#include "dominated_pairs.h"
#include "heuristics.h"
#include "incumbent.h"
#include "local_search.h"
#include "root_covers.h"
#include "rounding_margins.h"
#include "tree_search.h"
#include "work_unit.h"
#include "workspace.h"

namespace uflgen::solver {
namespace {

using Clock = std::chrono::steady_clock;

// The top of the tree is split into subtrees, a level at a time, until every thread has this
// many to take from; the threads share them and the bound rises as they finish.
constexpr std::size_t UnitsPerThread = 32;
constexpr int MostSplitLevels = 8;
// The search of covers splits its top the same way on more than one thread. Its subtrees differ
// more in size than the main search's, and it needs only enough of them that no thread waits
// long for the last; its levels are wide, so a few reach that.
constexpr std::size_t CoverUnitsPerThread = 8;
constexpr int MostCoverSplitLevels = 4;
// How often the calling thread looks at SolveOptions::interrupt: soon enough for a person.
constexpr double InterruptPollSeconds = 0.05;

// Without a progress callback the calling thread wakes only for the time limit or when the
// threads finish; it still wakes at this interval, which only bounds each wait.
constexpr double IdleWakeSeconds = 3600.0;

// The bound that every solution in the unit's subtree is known to cost at least.
double InheritedCostBound(const WorkUnit& unit) { return unit.bounds.cost; }

// The fixed costs of the cheapest `count` facilities: what a solution that opens that many at
// least costs at least.
double CheapestFixedCosts(const Problem& problem, int count) {
    std::vector<Cost> fixedCosts;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        fixedCosts.push_back(problem.fixedCost(facility));
    }
    count = std::min(count, problem.facilityCount());
    std::ranges::nth_element(fixedCosts, fixedCosts.begin() + count);
    Cost sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += fixedCosts[i];
    }
    return static_cast<double>(sum);
}

// Whether the fixed costs are most of the solution's cost. Only there can the fewest facilities
// that any solution opens prune much: a count bounds the fixed costs alone. Elsewhere (OR-Library's
// instances, where transport is most of the cost) the search of covers costs more than it saves.
bool FixedCostsDominate(const Problem& problem, const Solution& solution) {
    Cost fixed = 0;
    for (int facility : solution.openFacilities) {
        fixed += problem.fixedCost(facility - 1);
    }
    return 2 * fixed > solution.cost;
}

// Runs the search on all threads, first the top of the tree a level at a time and then its
// subtrees, while the calling thread reports progress and enforces the time limit.
class ParallelTreeSearch {
public:
    ParallelTreeSearch(const Problem& problem, const SolveOptions& options)
        : problem_(problem),
          options_(options),
          start_(Clock::now()),
          greedy_(CompleteGreedily(problem, {})),
          incumbent_(greedy_) {}

    SolveResult solve() {
        int threads = std::max(1, options_.threads);
        for (int i = 0; i < threads; ++i) {
            spaces_.push_back(std::make_unique<Workspace>(problem_, stop_, options_.nodeLimit));
        }
        units_.push_back(RootUnit(problem_));
        // The root's bound comes first, so that a search stopped early reports it, and so that
        // the heuristics end once they meet it. Each runs on a thread of its own, so that the
        // time limit and the progress reports hold.
        runThreads(1, [&](int) { boundRoot(); });
        if (!units_.empty()) {
            runThreads(1, [&](int) {
                Solution improved = ImproveLocally(problem_, greedy_, threads, localSearchLimits());
                incumbent_.offer(improved.cost, improved.openFacilities);
            });
            closeIfProven();
        }
        // Covers open the fewest facilities: good solutions only where the fixed costs are most
        // of the cost. Elsewhere their rounds of covering steps cost more than they find (most of
        // the time of a solve of an OR-Library file, seconds on a dense 1000 x 1000).
        if (!units_.empty() && FixedCostsDominate(problem_, incumbent_.solution())) {
            runThreads(1, [&](int) {
                OfferRootCovers(*spaces_.front(), incumbent_, units_.front(), threads,
                                localSearchLimits());
            });
            closeIfProven();
        }
        if (!units_.empty() && FixedCostsDominate(problem_, incumbent_.solution())) {
            int fewest = proveFewestFacilities(threads);
            WorkUnit& root = units_.front();
            root.bounds.cost = std::max(root.bounds.cost, CheapestFixedCosts(problem_, fewest));
            if (fewest > root.bounds.facilities) {
                // A higher count asks a new relaxation of the cost: the split root takes the
                // root's steps again, from where the first ones ended. Elsewhere the root's
                // multipliers hold, and its split takes a node's steps.
                root.bounds.facilities = fewest;
                root.iterations = RootIterations;
            }
        }
        // Reported as the bound while the root is split, or when the search stops before.
        splitBound_ = units_.empty() ? 0 : InheritedCostBound(units_.front());
        for (int level = 0; level < MostSplitLevels && !stop_ && !units_.empty() &&
                            units_.size() < UnitsPerThread * threads;
             ++level) {
            splitBound_ = InheritedCostBound(std::ranges::min(units_, {}, InheritedCostBound));
            units_ = splitLevel(
                units_, threads,
                [&](Workspace& space, const WorkUnit& unit, std::vector<WorkUnit>& children) {
                    TreeSearch(space, incumbent_).explore(unit, &children, 1);
                });
        }
        std::ranges::sort(units_, {}, InheritedCostBound);
        unexplored_ = std::make_unique<std::atomic<double>[]>(units_.size());
        for (std::size_t unit = 0; unit < units_.size(); ++unit) {
            unexplored_[unit] = InheritedCostBound(units_[unit]);
        }
        splitDone_ = !stop_;
        forEachUnit(threads, units_.size(), [&](Workspace& space, std::size_t unit) {
            unexplored_[unit] = TreeSearch(space, incumbent_).explore(units_[unit]);
        });
        return result();
    }

private:
    // Bounds the root node alone, the tree search's first node, and fixes the facilities that its
    // penalties fix; its cost bound is published as the steps raise it. The root unit is then
    // that node, to be split, or none when its bound proves the incumbent. A search stopped
    // meanwhile keeps the root as it was.
    void boundRoot() {
        Workspace& space = *spaces_.front();
        space.bound().watchRoot(&rootBound_, &stop_);
        publishFirstBound(space, units_.front());
        std::vector<WorkUnit> bounded;
        TreeSearch(space, incumbent_).explore(units_.front(), &bounded, 0);
        space.bound().watchRoot(nullptr, nullptr);
        if (!stop_) {
            units_ = std::move(bounded);
        }
    }

    // The cost relaxation at the root's starting multipliers, one pass over the pairs, so that
    // a search stopped at once still reports a bound: about the cheapest way to serve each
    // client, its facility's opening cost shared among the facility's clients.
    void publishFirstBound(Workspace& space, const WorkUnit& root) {
        NodeState& node = space.node();
        std::size_t mark = node.mark();
        node.apply(root.statuses);
        std::vector<double> multipliers = root.costMultipliers;
        space.bound().costBound(node, 0, multipliers, 1, PruningTarget(incumbent_.value()));
        node.undo(mark);
    }

    // A local search ends at the time limit, past its budget, or once it costs what the root's
    // bound proves.
    LocalSearchLimits localSearchLimits() {
        return {[this] { return stop_.load(); }, LocalSearchBudget(problem_),
                static_cast<Cost>(WholeBound(rootBound_.load()))};
    }

    // Once the root's bound proves the incumbent, nothing is left to search.
    void closeIfProven() {
        if (Prunes(rootBound_.load(), incumbent_.value())) {
            units_.clear();
        }
    }

    // One thread searches the covers depth first, where each cover found prunes all the rest at
    // once. More split the top of the tree into units, in the order that one thread would meet
    // them, and share the fewest cover found.
    int proveFewestFacilities(int threads) {
        SharedCovers covers(static_cast<int>(incumbent_.solution().openFacilities.size()));
        std::vector<WorkUnit> units;
        int rootCount = 0;
        runThreads(1, [&](int) {
            rootCount = CoverSearch(*spaces_.front(), incumbent_, covers)
                            .explore(units_.front(), threads == 1 ? nullptr : &units, 1);
        });
        for (int level = 1; level < MostCoverSplitLevels && !covers.stopped && !units.empty() &&
                            units.size() < CoverUnitsPerThread * threads;
             ++level) {
            units = splitLevel(
                units, threads,
                [&](Workspace& space, const WorkUnit& unit, std::vector<WorkUnit>& children) {
                    CoverSearch(space, incumbent_, covers).explore(unit, &children, 1);
                });
        }
        forEachUnit(threads, units.size(), [&](Workspace& space, std::size_t unit) {
            CoverSearch(space, incumbent_, covers).explore(units[unit]);
        });
        return covers.provenFewest(rootCount);
    }

    // Replaces every unit by its children, exploring the units' own nodes on all threads; the
    // children keep the order that one thread would meet them in.
    template <typename Explore>
    std::vector<WorkUnit> splitLevel(const std::vector<WorkUnit>& units, int threads,
                                     Explore explore) {
        std::vector<std::vector<WorkUnit>> children(units.size());
        forEachUnit(threads, units.size(), [&](Workspace& space, std::size_t unit) {
            explore(space, units[unit], children[unit]);
        });
        std::vector<WorkUnit> level;
        for (auto& part : children) {
            std::ranges::move(part, std::back_inserter(level));
        }
        return level;
    }

    // Calls body(workspace, unit) for every unit on `threads` threads, each taking the next unit
    // that no thread has taken once it is done with its own.
    template <typename Body>
    void forEachUnit(int threads, std::size_t unitCount, Body body) {
        std::atomic<std::size_t> next = 0;
        runThreads(threads, [&](int i) {
            for (std::size_t unit = next++; unit < unitCount; unit = next++) {
                body(*spaces_[i], unit);
            }
        });
    }

    // A thread that the system cannot start (a process limit, too little memory for its stack)
    // fails the solve with the cause named; those already started are stopped and joined first,
    // while what they share here still lives.
    template <typename Body>
    void runThreads(int count, Body body) {
        int running = count;
        std::vector<std::jthread> threads;
        try {
            for (int i = 0; i < count; ++i) {
                threads.emplace_back([&, i] {
                    body(i);
                    std::lock_guard lock(mutex_);
                    --running;
                    done_.notify_all();
                });
            }
        } catch (const std::system_error& error) {
            stop_ = true;
            threads.clear();
            // Named by the search's thread count, also where a single helper thread failed.
            throw std::system_error(
                error.code(),
                "cannot start the " + std::to_string(spaces_.size()) + " threads of the search");
        }
        std::unique_lock lock(mutex_);
        while (running > 0) {
            done_.wait_until(lock, nextWake());
            if (running > 0) {
                lock.unlock();
                tick();
                lock.lock();
            }
        }
    }

    Clock::time_point nextWake() const {
        auto wake = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(interval()));
        if (options_.timeLimitSeconds) {
            wake = std::min(
                wake, start_ + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(*options_.timeLimitSeconds)));
        }
        return wake;
    }

    double interval() const {
        const double interval =
            options_.progress ? options_.progressIntervalSeconds : IdleWakeSeconds;
        return options_.interrupt ? std::min(interval, InterruptPollSeconds) : interval;
    }

    // The tick that stops the search (at the time limit or the interrupt) still reports, so that
    // a stopped search has shown its last state, however late the machine let this thread wake.
    void tick() {
        if (stop_) {
            return;
        }
        interrupted_ = interruptAsked();
        if (interrupted_ || pastTimeLimit()) {
            stop_ = true;
        }
        // The wakes for the interrupt come more often than the reports.
        if (options_.progress && (stop_ || elapsed() >= nextProgress_)) {
            nextProgress_ = elapsed() + options_.progressIntervalSeconds;
            options_.progress({nodes(), incumbent_.value(), lowerBound(), elapsed()});
        }
    }

    // The lowest bound among the parts of the tree not yet explored to the end.
    Cost lowerBound() const {
        double bound = splitDone_ ? std::numeric_limits<double>::infinity() : splitBound_;
        for (std::size_t unit = 0; splitDone_ && unit < units_.size(); ++unit) {
            bound = std::min(bound, unexplored_[unit].load());
        }
        // The root's bound holds throughout, also before its unit is split.
        bound = std::max(bound, rootBound_.load());
        double whole = std::clamp(WholeBound(bound), 0.0, static_cast<double>(incumbent_.value()));
        return static_cast<Cost>(whole);
    }

    std::int64_t nodes() const {
        std::int64_t total = 0;
        for (const auto& space : spaces_) {
            total += space->nodes();
        }
        return total;
    }

    bool pastTimeLimit() const {
        return options_.timeLimitSeconds && elapsed() >= *options_.timeLimitSeconds;
    }

    bool interruptAsked() const { return options_.interrupt && options_.interrupt->load(); }

    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    SolveResult result() const {
        Solution best = incumbent_.solution();
        SolveResult result;
        result.value = best.cost;
        result.lowerBound = stop_ ? lowerBound() : best.cost;
        result.status = result.lowerBound >= best.cost ? SolveStatus::Optimal
                        : interrupted_                 ? SolveStatus::Interrupted
                                                       : SolveStatus::TimeLimit;
        result.openFacilities = best.openFacilities;
        result.nodes = nodes();
        result.seconds = elapsed();
        return result;
    }

    const Problem& problem_;
    const SolveOptions& options_;
    Clock::time_point start_;
    const Solution greedy_;
    Incumbent incumbent_;
    std::atomic<bool> stop_ = false;
    bool interrupted_ = false;
    double nextProgress_ = 0;
    bool splitDone_ = false;
    std::vector<WorkUnit> units_;
    // Per unit, a lower bound on what is left of it to explore; infinity once it is done.
    std::unique_ptr<std::atomic<double>[]> unexplored_;
    double splitBound_ = 0;
    // The best cost bound of the root node's relaxation so far.
    std::atomic<double> rootBound_ = 0;
    std::vector<std::unique_ptr<Workspace>> spaces_;
    std::mutex mutex_;
    std::condition_variable done_;
};

}  // namespace

std::optional<double> GapPercent(std::optional<Cost> value, Cost lowerBound) {
    if (!value || (lowerBound == 0 && *value > 0)) {
        return std::nullopt;
    }
    if (*value <= lowerBound) {
        return 0.0;
    }
    return 100.0 * static_cast<double>(*value - lowerBound) / static_cast<double>(lowerBound);
}

SolveResult Solve(const Problem& problem, const SolveOptions& options) {
    auto start = Clock::now();
    if (std::vector<int> unserved = UnservedClients(problem); !unserved.empty()) {
        SolveResult result;
        result.status = SolveStatus::Infeasible;
        result.unservedClients = std::move(unserved);
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return result;
    }
    // The problem without its dominated pairs is a copy beside the caller's, worth its memory
    // where it drops at least half of them: then it takes at most half again. On the instances of
    // uniform costs with cheap facilities some nine in ten go, on the Euclidean ones a third,
    // which spares their searches little.
    const std::int64_t dominated = DominatedPairCount(problem);
    if (dominated > 0 && 2 * dominated >= problem.pairCount()) {
        std::optional<Problem> reduced = WithoutDominatedPairs(problem);
        SolveResult result = ParallelTreeSearch(*reduced, options).solve();
        // The same open facilities may cost less with the dropped pairs, short of the optimum.
        result.value = SolutionCost(problem, result.openFacilities);
        return result;
    }
    return ParallelTreeSearch(problem, options).solve();
}

}  // namespace uflgen::solver
