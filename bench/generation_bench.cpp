// Speed of the generation line, against the floor of what generating an instance must cost: the
// same number of generator steps and filling every cell once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>
#include <uflgen/generation/random_source.h>

namespace {

using namespace uflgen;

constexpr InstanceCode benchCode = 331;

// The number of draws the instance of code takes, redraws included.
int StepsOf(InstanceCode code) {
    CostMatrix matrix;
    RandomSource used;
    GenerateCostMatrix(code, matrix, used);
    RandomSource replay;
    // Starting from the same seed, the replay steps until its state equals the one the generation
    // left behind. This relies on GenerateCostMatrix seeding with code and on every draw moving
    // the state as NextUniform does; otherwise the count would be wrong or the loop might not end.
    replay.Seed(code);
    int steps = 0;
    while (replay.state() != used.state()) {
        replay.NextUniform();
        ++steps;
    }
    return steps;
}

void BM_GenerateCostMatrix(benchmark::State& state) {
    CostMatrix matrix;
    for (auto _ : state) {
        GenerateCostMatrix(benchCode, matrix);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_GenerateCostMatrix);

void BM_GenerationFloor(benchmark::State& state) {
    // Counted before the timed loop, so that generating and replaying the instance stay out of the
    // measurement.
    const int steps = StepsOf(benchCode);
    state.counters["steps"] = steps;
    CostMatrix matrix;
    for (auto _ : state) {
        std::fill(matrix.cells().begin(), matrix.cells().end(), InfiniteCost);
        // A new source each round makes seeding part of the floor and repeats the same sequence of
        // draws.
        RandomSource source;
        source.Seed(benchCode);
        int sum = 0;
        for (int i = 0; i < steps; ++i) {
            sum += source.NextIndex(100);
        }
        // The sum gives the draws a use; without it the compiler could drop them and the floor
        // would come out too low.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_GenerationFloor);

void BM_WriteInstanceFile(benchmark::State& state) {
    CostMatrix matrix;
    GenerateCostMatrix(benchCode, matrix);
    // On Linux /dev/shm is held in memory, which keeps disk speed out of the figure where it
    // exists.
    const std::filesystem::path path =
        std::filesystem::exists("/dev/shm")
            ? "/dev/shm/uflgen-bench.txt"
            : std::filesystem::temp_directory_path() / "uflgen-bench.txt";
    for (auto _ : state) {
        WriteInstanceFile(path, matrix);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteInstanceFile);

// Times the making of the text alone; set against BM_WriteInstanceFile it shows what the file
// itself costs.
void BM_InstanceFileText(benchmark::State& state) {
    CostMatrix matrix;
    GenerateCostMatrix(benchCode, matrix);
    for (auto _ : state) {
        benchmark::DoNotOptimize(InstanceFileText(matrix));
    }
}
BENCHMARK(BM_InstanceFileText);

// One iteration parses all five texts, so the reported time is for the set and not for a single
// code.
void BM_ParseInstanceCode(benchmark::State& state) {
    const std::string texts[] = {"331", "  -2147483648", "$FFFFFFFF", "0x14b", "331 "};
    for (auto _ : state) {
        for (const std::string& text : texts) {
            try {
                // Catching inside the inner loop lets the remaining texts run after a rejected
                // one, and counts the cost of the throw in the time.
                benchmark::DoNotOptimize(ParseInstanceCode(text));
            } catch (const EConvertError&) {
            }
        }
    }
}
BENCHMARK(BM_ParseInstanceCode);

}  // namespace
