#pragma once

// cbc, the COIN-OR branch-and-cut solver, run on an LP file for the benchmarks that set this
// solver against it. cbc is started without a shell, from an argument vector, so that any path
// (a quote in TMPDIR included) reaches it as it is.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

namespace uflgen::bench {

// Whether an executable cbc is on the PATH.
bool CbcInstalled();

struct CbcResult {
    double value = -1;  // -1 when cbc printed none, or could not be run
    double nodes = -1;
};

// Runs "cbc FILE solve" and reads the objective value and node count it prints.
CbcResult RunCbc(const std::filesystem::path& lpFile);

// Runs cbc on the LP text for each of the benchmark's iterations, through a temporary file, and
// gives the last run's result; nothing, with the benchmark skipped, when cbc is not installed.
std::optional<CbcResult> TimeCbc(benchmark::State& state, const std::string& lpText);

}  // namespace uflgen::bench
