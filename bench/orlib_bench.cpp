// The time to prove the optimum of each of OR-Library's cap71 to cap134 (the copies in
// tests/data/orlib) with this solver on one thread, repeated until the time is steady.

#include <benchmark/benchmark.h>

#include <string>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/solver/solver.h>

namespace {

using namespace uflgen;

void BM_SolveOrlib(benchmark::State& state, const std::string& name) {
    // The file is read and the Problem built before the loop, so neither counts in the measured
    // time, and every iteration solves the same Problem.
    solver::Problem problem(ReadInstanceFile(std::string(UFLGEN_ORLIB_DATA) + "/" + name + ".txt"));
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(problem);
    }
    // Only the last iteration's status is looked at. A solve that stopped short of a proof would
    // give a time that means something else, so the run is reported as an error.
    if (result.status != solver::SolveStatus::Optimal) {
        state.SkipWithError("not proven");
        return;
    }
    // A plain counter, printed as it stands: the nodes of the last solve, not a sum over the
    // iterations.
    state.counters["nodes"] = static_cast<double>(result.nodes);
}

// The second argument becomes part of the benchmark's name (BM_SolveOrlib/cap71), the third picks
// the file, so keep the two alike.
BENCHMARK_CAPTURE(BM_SolveOrlib, cap71, "cap71")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap72, "cap72")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap73, "cap73")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap74, "cap74")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap101, "cap101")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap102, "cap102")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap103, "cap103")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap104, "cap104")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap131, "cap131")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap132, "cap132")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap133, "cap133")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOrlib, cap134, "cap134")->Unit(benchmark::kMillisecond);

}  // namespace
