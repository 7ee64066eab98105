#include "solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <thread>

#include "incumbent.h"
#include "search.h"

namespace uflgen::solver {
namespace {

using Clock = std::chrono::steady_clock;

// The root is split this many branchings deep, so that threads can share the subtrees and the
// bound can rise as they finish.
constexpr int SplitDepth = 2;

bool SomeClientUnreachable(const Problem& problem) {
    for (int client = 0; client < problem.clientCount(); ++client) {
        if (problem.clientArcs(client).empty()) {
            return true;
        }
    }
    return false;
}

// Runs the search: first the top of the tree on one thread, then its subtrees on all of them,
// while the calling thread reports progress and enforces the time limit.
class Run {
public:
    Run(const Problem& problem, const SolveOptions& options)
        : problem_(problem),
          options_(options),
          start_(Clock::now()),
          incumbent_(GreedyLocalSearch(problem)) {}

    SolveResult solve() {
        Search top(problem_, incumbent_, stop_);
        searches_.push_back(&top);
        runThreads(1, [&](int) { top.explore(RootUnit(problem_), &units_, SplitDepth); });
        splitDone_ = !stop_;
        std::ranges::sort(units_, {}, &WorkUnit::bound);
        finished_ = std::make_unique<std::atomic<bool>[]>(units_.size());
        int threads = std::max(1, options_.threads);
        std::vector<std::unique_ptr<Search>> workers;
        for (int i = 0; i < threads && splitDone_; ++i) {
            workers.push_back(std::make_unique<Search>(problem_, incumbent_, stop_));
            searches_.push_back(workers.back().get());
        }
        runThreads(static_cast<int>(workers.size()), [&](int i) { work(*workers[i]); });
        return result();
    }

private:
    void work(Search& search) {
        for (std::size_t unit = next_++; unit < units_.size(); unit = next_++) {
            search.explore(units_[unit]);
            finished_[unit] = !stop_;
        }
    }

    template <typename Body>
    void runThreads(int count, Body body) {
        std::vector<std::jthread> threads;
        int running = count;
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                body(i);
                std::lock_guard lock(mutex_);
                --running;
                done_.notify_all();
            });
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
            wake = std::min(wake, start_ + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(
                                                   *options_.timeLimitSeconds)));
        }
        return wake;
    }

    double interval() const {
        return options_.progress ? options_.progressIntervalSeconds : 3600.0;
    }

    void tick() {
        if (options_.timeLimitSeconds && elapsed() >= *options_.timeLimitSeconds) {
            stop_ = true;
        }
        if (options_.progress && !stop_) {
            options_.progress({nodes(), incumbent_.value(), lowerBound(), elapsed()});
        }
    }

    // The lowest bound among the parts of the tree not yet explored to the end.
    Cost lowerBound() const {
        double bound = std::numeric_limits<double>::infinity();
        if (!splitDone_) {
            bound = 0;
        }
        for (std::size_t unit = 0; splitDone_ && unit < units_.size(); ++unit) {
            if (!finished_[unit]) {
                bound = std::min(bound, units_[unit].bound);
            }
        }
        Cost whole = std::isfinite(bound) ? static_cast<Cost>(std::ceil(bound - 1e-6)) : 0;
        return std::isfinite(bound) ? std::clamp<Cost>(whole, 0, incumbent_.value())
                                    : incumbent_.value();
    }

    std::int64_t nodes() const {
        std::int64_t total = 0;
        for (const Search* search : searches_) {
            total += search->nodes();
        }
        return total;
    }

    double elapsed() const {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

    SolveResult result() const {
        Solution best = incumbent_.solution();
        SolveResult result;
        result.value = best.cost;
        result.lowerBound = stop_ ? lowerBound() : best.cost;
        result.status =
            result.lowerBound >= best.cost ? SolveStatus::Optimal : SolveStatus::TimeLimit;
        result.openFacilities = best.openFacilities;
        result.nodes = nodes();
        result.seconds = elapsed();
        return result;
    }

    const Problem& problem_;
    const SolveOptions& options_;
    Clock::time_point start_;
    SharedIncumbent incumbent_;
    std::atomic<bool> stop_ = false;
    bool splitDone_ = false;
    std::vector<WorkUnit> units_;
    std::unique_ptr<std::atomic<bool>[]> finished_;
    std::atomic<std::size_t> next_ = 0;
    std::vector<const Search*> searches_;
    std::mutex mutex_;
    std::condition_variable done_;
};

}  // namespace

SolveResult Solve(const Problem& problem, const SolveOptions& options) {
    auto start = Clock::now();
    if (SomeClientUnreachable(problem)) {
        SolveResult result;
        result.status = SolveStatus::Infeasible;
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return result;
    }
    return Run(problem, options).solve();
}

}  // namespace uflgen::solver
