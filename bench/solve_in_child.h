#pragma once

// One solve in a child process of its own, so that its peak memory is its own: the operating
// system's high-water mark of a process (wait4's ru_maxrss) never comes down, and solves that
// shared a process would share it.

#include <cstdint>
#include <optional>
#include <string>

#include <uflgen/generation/instance.h>
#include <uflgen/solver/solver.h>

namespace uflgen::bench {

struct ChildSolve {
    solver::SolveStatus status = solver::SolveStatus::TimeLimit;
    std::optional<solver::Cost> value;
    solver::Cost lowerBound = 0;
    std::int64_t nodes = 0;
    // Wall clock of building the solver's Problem from the instance and solving it.
    double seconds = 0;
    // The child's peak resident memory, the instance it was handed included.
    std::int64_t peakBytes = 0;
    // The peak less what the child held before it built the Problem (the instance, the program):
    // the solver's own memory.
    std::int64_t solverBytes = 0;
    // What the child raised, or why it could not be run; empty when it solved.
    std::string error;
};

// Forks, builds the Problem and solves it in the child, and waits for it. The caller must have
// no threads of its own running, since a child of a threaded process may find a lock held.
ChildSolve SolveInChild(const Instance& instance, const solver::SolveOptions& options);

}  // namespace uflgen::bench
