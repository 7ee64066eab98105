// The time to prove the optimum of code 331: this solver on one thread and on every core, and
// cbc on the same instance written as an LP file, all in one run. cbc takes minutes; it is
// skipped when it is not installed.

#include <benchmark/benchmark.h>

#include <string>

#include <uflgen/formats/lp_format.h>
#include <uflgen/solver/solver.h>

#include "all_cores.h"
#include "cbc_run.h"

namespace {

using namespace uflgen;
using bench::AllCores;

constexpr InstanceCode BenchmarkCode = 331;

CostMatrix Instance() {
    CostMatrix matrix;
    GenerateCostMatrix(BenchmarkCode, matrix);
    return matrix;
}

void BM_Solve331(benchmark::State& state) {
    solver::Problem problem(Instance());
    solver::SolveOptions options;
    options.threads = static_cast<int>(state.range(0));
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(problem, options);
    }
    state.counters["value"] = static_cast<double>(result.value.value_or(-1));
    state.counters["nodes"] = static_cast<double>(result.nodes);
}

void BM_Cbc331(benchmark::State& state) {
    if (const auto result = bench::TimeCbc(state, LpText(Instance()))) {
        state.counters["value"] = result->value;
        state.counters["nodes"] = result->nodes;
    }
}

BENCHMARK(BM_Solve331)
    ->Arg(1)
    ->Arg(AllCores())
    ->ArgName("threads")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Cbc331)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
