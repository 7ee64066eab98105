#pragma once

// cbc, the COIN-OR branch-and-cut solver, run on an LP file for the benchmarks that set this
// solver against it. cbc is started without a shell, from an argument vector, so that any path
// (a quote in TMPDIR included) reaches it as it is.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace uflgen::bench {

// Whether an executable cbc is on the PATH.
bool CbcInstalled();

struct CbcResult {
    double value = -1;  // -1 when cbc printed none, or could not be run
    double nodes = -1;
    bool proven = false;         // cbc reported an optimal solution
    double bound = -1;           // the lower bound cbc printed when it stopped early, else -1
    double seconds = 0;          // wall clock, from the start of cbc to its end
    std::int64_t peakBytes = 0;  // cbc's peak resident memory
};

// Runs "cbc FILE solve" and reads the objective value, node count and bound it prints. With a
// time limit cbc is told to stop at that many seconds of wall clock ("timeMode elapsed seconds
// S"); one still running a minute after that, in a step where it does not look at the clock, is
// killed and reported with nothing found.
CbcResult RunCbc(const std::filesystem::path& lpFile,
                 std::optional<double> timeLimitSeconds = std::nullopt);

// The optimum of the LP relaxation ("cbc FILE initialSolve"), under the same time limit as
// RunCbc; nothing when cbc found none in time or could not be run.
std::optional<double> CbcRelaxation(const std::filesystem::path& lpFile,
                                    std::optional<double> timeLimitSeconds = std::nullopt);

// Runs cbc on the LP text for each of the benchmark's iterations, through a temporary file, and
// gives the last run's result; nothing, with the benchmark skipped, when cbc is not installed.
std::optional<CbcResult> TimeCbc(benchmark::State& state, const std::string& lpText);

}  // namespace uflgen::bench
