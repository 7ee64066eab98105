#pragma once

// The exact solver: proves the optimum of a Problem by branch and bound, or reports the best
// solution and bound it reached within a time limit.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

enum class SolveStatus {
    Optimal,      // value is the optimum: lowerBound equals value
    Infeasible,   // some client has no available facility at all
    TimeLimit,    // stopped early, at the time or node limit: value is the best found (if any),
                  // lowerBound <= the optimum
    Interrupted,  // stopped by SolveOptions::interrupt, with the same facts as at a time limit
};

// A snapshot of a running search, passed to the progress callback.
struct SolveProgress {
    std::int64_t nodes = 0;
    std::optional<Cost> incumbent;
    Cost lowerBound = 0;
    double seconds = 0;
};

struct SolveOptions {
    std::optional<double> timeLimitSeconds;
    // Stops once one thread has searched this many nodes. Unlike seconds, a count of nodes does
    // not depend on the machine, so a run on one thread stops at the same point everywhere.
    std::optional<std::int64_t> nodeLimit;
    int threads = 1;
    // Called about every progressInterval seconds from the thread that called Solve.
    std::function<void(const SolveProgress&)> progress;
    double progressIntervalSeconds = 1.0;
    // When set, the search stops soon after the flag becomes true (from a signal handler, say)
    // and reports what it has, as at a time limit.
    const std::atomic<bool>* interrupt = nullptr;
};

// A default result claims nothing about the problem: stopped before anything was found, with
// the bound that holds for every problem.
struct SolveResult {
    SolveStatus status = SolveStatus::TimeLimit;
    std::optional<Cost> value;  // the cost of openFacilities; empty when none was found
    Cost lowerBound = 0;
    std::vector<int> openFacilities;   // 1-based, ascending
    std::vector<int> unservedClients;  // 1-based; those that make the problem infeasible
    std::int64_t nodes = 0;
    double seconds = 0;
};

// How far the value lies above the lower bound, in percent of the bound: the gap to the best
// bound, as the benchmark takes it where no optimum is proven. 0 where they meet; nothing without
// a value, or where the bound is 0 below a positive value (infinitely far).
std::optional<double> GapPercent(std::optional<Cost> value, Cost lowerBound);

// Raises std::system_error ("cannot start the 4 threads of the search: ...") when the system
// refuses one of the threads.
SolveResult Solve(const Problem& problem, const SolveOptions& options = {});

}  // namespace uflgen::solver
