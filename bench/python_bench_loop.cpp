// The C++ side of bench/python_bench.py: the loop of 10,000 instances that the script runs
// through uflgen.cost_matrix, drawn the way the module draws them, each from a source of its own.

#include <benchmark/benchmark.h>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/random_source.h>

namespace {

using namespace uflgen;

constexpr InstanceCode LoopLength = 10000;

void BM_CostMatrixLoop(benchmark::State& state) {
    CostMatrix matrix;
    for (auto _ : state) {
        for (InstanceCode code = 0; code < LoopLength; ++code) {
            RandomSource source;
            GenerateCostMatrix(code, matrix, source);
            benchmark::DoNotOptimize(matrix);
        }
    }
}
BENCHMARK(BM_CostMatrixLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
