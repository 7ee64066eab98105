#include "solve_in_child.h"

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

namespace uflgen::bench {
namespace {

// What the child hands its parent through a pipe: plain bytes, since the same program is at
// both ends.
struct Report {
    solver::SolveStatus status;
    bool hasValue;
    solver::Cost value;
    solver::Cost lowerBound;
    std::int64_t nodes;
    double seconds;
    std::int64_t residentBefore;
    char error[512];
};

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t residentPages = 0;
    statm >> size >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

bool WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(descriptor, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The bytes read until the end of the output or size of them.
std::size_t ReadAll(int descriptor, char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t part = read(descriptor, data + got, size - got);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            break;
        }
        got += static_cast<std::size_t>(part);
    }
    return got;
}

// _exit, not exit: the child must not run the parent's exit handlers nor flush its copies of
// the parent's output buffers.
[[noreturn]] void RunChild(int descriptor, const Instance& instance,
                           const solver::SolveOptions& options) {
    Report report{};
    try {
        // A solve whose benchmark was stopped is of no use to anyone.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        malloc_trim(0);
        report.residentBefore = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        const solver::Problem problem(instance);
        const solver::SolveResult result = solver::Solve(problem, options);
        report.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.status = result.status;
        report.hasValue = result.value.has_value();
        report.value = result.value.value_or(0);
        report.lowerBound = result.lowerBound;
        report.nodes = result.nodes;
    } catch (const std::exception& error) {
        std::snprintf(report.error, sizeof report.error, "%s", error.what());
    }
    _exit(WriteAll(descriptor, reinterpret_cast<const char*>(&report), sizeof report) ? 0 : 1);
}

std::string EndOf(int status) {
    if (WIFSIGNALED(status)) {
        return "the solving process was ended by signal " + std::to_string(WTERMSIG(status)) +
               " (" + strsignal(WTERMSIG(status)) + ")";
    }
    return "the solving process exited with " + std::to_string(WEXITSTATUS(status)) +
           " before it reported";
}

}  // namespace

ChildSolve SolveInChild(const Instance& instance, const solver::SolveOptions& options) {
    ChildSolve solve;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        solve.error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return solve;
    }
    std::fflush(nullptr);
    // The child starts at the parent's resident memory, its high-water mark included, and would
    // reuse the parent's free pages unseen: what the parent freed (an earlier LP text, say)
    // goes back to the system first.
    malloc_trim(0);
    const pid_t child = fork();
    if (child < 0) {
        solve.error = std::string("cannot fork: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return solve;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        RunChild(pipeEnds[1], instance, options);
    }
    close(pipeEnds[1]);
    Report report{};
    const std::size_t got = ReadAll(pipeEnds[0], reinterpret_cast<char*>(&report), sizeof report);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            solve.error =
                std::string("cannot wait for the solving process: ") + std::strerror(errno);
            return solve;
        }
    }
    if (got != sizeof report) {
        solve.error = EndOf(status);
        return solve;
    }
    if (report.error[0] != '\0') {
        solve.error = report.error;
        return solve;
    }
    solve.status = report.status;
    if (report.hasValue) {
        solve.value = report.value;
    }
    solve.lowerBound = report.lowerBound;
    solve.nodes = report.nodes;
    solve.seconds = report.seconds;
    // Linux counts ru_maxrss in KiB.
    solve.peakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
    solve.solverBytes = solve.peakBytes - report.residentBefore;
    return solve;
}

}  // namespace uflgen::bench
