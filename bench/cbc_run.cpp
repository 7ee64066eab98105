/*
 * Runs cbc as a child process and turns what it prints or saves into numbers. RunCbcCommand starts
 * the child with its output on a pipe, ReadLines hands over the lines until the pipe ends or the
 * deadline passes, and the child is then reaped for its time and memory. RunCbc picks its figures
 * out of those lines, while CbcRelaxation drops them and reads the solution file cbc saved.
 * TimeCbc puts a temporary LP file and the benchmark loop around RunCbc.
 */
#include "cbc_run.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace uflgen::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Cbc = "cbc";
// How long past its time limit cbc may take to stop: it looks at the clock between the steps of
// its search, and a step of a large instance's root (its first LP, say) can take this long.
constexpr double KillGraceSeconds = 60;

// The lines of the output, each handed to onLine as it completes, until the output ends (true)
// or the deadline passes (false).
template <typename OnLine>
bool ReadLines(int descriptor, std::optional<Clock::time_point> deadline, OnLine onLine) {
    // Holds the unfinished line between reads: "Objective va" and then "lue: 5\n" reach onLine as
    // one line.
    std::string pending;
    char buffer[4096];
    for (;;) {
        if (deadline) {
            // Rounded up, so 0.4 ms left still waits 1 ms instead of counting as expired;
            // recomputed on each pass, so an interrupted poll does not stretch the deadline.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            pollfd entry{descriptor, POLLIN, 0};
            const int ready =
                left > 0 ? poll(&entry, 1, static_cast<int>(std::min<long long>(left, INT_MAX)))
                         : 0;
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready == 0) {
                return false;
            }
        }
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means every writing end is closed; a failed read ends the output the same way, and
        // both return true.
        if (got <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty()) {
        onLine(pending);
    }
    return true;
}

struct Run {
    bool started = false;
    bool ended = false;  // false where cbc was killed at the deadline
    double seconds = 0;
    std::int64_t peakBytes = 0;
};

// Runs "cbc FILE OPTIONS... COMMANDS...", with the time limit as "timeMode elapsed seconds S",
// handing each line of its output and errors to onLine.
template <typename OnLine>
Run RunCbcCommand(const std::filesystem::path& lpFile, std::optional<double> timeLimitSeconds,
                  const std::vector<std::string>& commands, OnLine onLine) {
    Run run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    // cbc's output and errors both into the pipe, as "2>&1" did.
    const bool prepared = posix_spawn_file_actions_addclose(&actions, pipeEnds[0]) == 0 &&
                          posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1) == 0 &&
                          posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2) == 0 &&
                          posix_spawn_file_actions_addclose(&actions, pipeEnds[1]) == 0;
    std::vector<std::string> words = {Cbc, lpFile.string()};
    std::optional<Clock::time_point> deadline;
    if (timeLimitSeconds) {
        words.insert(words.end(),
                     {"timeMode", "elapsed", "seconds", std::to_string(*timeLimitSeconds)});
        // A limit of 10 s puts the deadline 70 s from here, which leaves cbc time to stop by
        // itself.
        deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(*timeLimitSeconds + KillGraceSeconds));
    }
    words.insert(words.end(), commands.begin(), commands.end());
    // These point into the strings of words, which must not change or grow until the child is
    // spawned.
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = -1;
    // posix_spawnp returns the error number itself, 0 for success; -1 stands for a failed
    // preparation and takes the same way out.
    const int spawned =
        prepared ? posix_spawnp(&child, Cbc, &actions, nullptr, arguments.data(), environ) : -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies; with this one left open, read would never see the end of the
    // output.
    close(pipeEnds[1]);
    if (spawned == 0) {
        run.ended = ReadLines(pipeEnds[0], deadline, onLine);
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return run;
    }
    if (!run.ended) {
        // Must come before the wait, which has no time limit of its own.
        kill(child, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, where getrusage would cover all children waited
    // for so far.
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return run;
        }
    }
    run.started = true;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Linux counts ru_maxrss in KiB.
    run.peakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
    return run;
}

}  // namespace

bool CbcInstalled() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (true) {
        // An empty entry means the current folder: "/usr/bin::/bin" tries /usr/bin/cbc, ./cbc and
        // /bin/cbc. An unset PATH counts as one empty entry.
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : std::string(folder)) / Cbc;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(colon + 1);
    }
}

CbcResult RunCbc(const std::filesystem::path& lpFile, std::optional<double> timeLimitSeconds) {
    CbcResult result;
    const Run run =
        RunCbcCommand(lpFile, timeLimitSeconds, {"solve"}, [&](const std::string& line) {
            // A line that does not match leaves the field as it was, and a space in the pattern
            // takes any run of blanks, so "Objective value:     12.5" gives 12.5.
            std::sscanf(line.c_str(), "Objective value: %lf", &result.value);
            std::sscanf(line.c_str(), "Enumerated nodes: %lf", &result.nodes);
            std::sscanf(line.c_str(), "Lower bound: %lf", &result.bound);
            if (line.starts_with("Result - Optimal solution found")) {
                result.proven = true;
            }
        });
    if (!run.started) {
        return {};
    }
    // The claim of an optimum is dropped when the output did not end before the deadline.
    result.proven = result.proven && run.ended;
    result.seconds = run.seconds;
    result.peakBytes = run.peakBytes;
    return result;
}

std::optional<double> CbcRelaxation(const std::filesystem::path& lpFile,
                                    std::optional<double> timeLimitSeconds) {
    // The solution file states the optimum with all its digits, the output with eight.
    std::filesystem::path solutionFile = lpFile;
    // Appends to the file name, so a.lp becomes a.lp.solution in the same folder.
    solutionFile += ".solution";
    const Run run =
        RunCbcCommand(lpFile, timeLimitSeconds, {"initialSolve", "solution", solutionFile.string()},
                      [](const std::string&) {});
    std::optional<double> optimum;
    std::string first;
    if (run.ended && std::getline(std::ifstream(solutionFile), first)) {
        double value = 0;
        // 1 means that the words before the number matched too; any other first line leaves the
        // optimum empty.
        if (std::sscanf(first.c_str(), "Optimal - objective value %lf", &value) == 1) {
            optimum = value;
        }
    }
    std::filesystem::remove(solutionFile);
    return optimum;
}

std::optional<CbcResult> TimeCbc(benchmark::State& state, const std::string& lpText) {
    if (!CbcInstalled()) {
        state.SkipWithError("cbc is not installed (Debian package coinor-cbc)");
        return std::nullopt;
    }
    const auto lpFile = std::filesystem::temp_directory_path() /
                        ("uflgen_cbc_bench_" + std::to_string(getpid()) + ".lp");
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // cbc opens the file.
    std::ofstream(lpFile) << lpText;
    CbcResult result;
    for (auto _ : state) {
        result = RunCbc(lpFile);
    }
    std::filesystem::remove(lpFile);
    return result;
}

}  // namespace uflgen::bench
