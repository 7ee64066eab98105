// Speed of the families' generators at 1000 x 1000, against the floor of what making such an
// instance must cost: drawing the same number of random values and writing every cell once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/generation/xoshiro256.h>

namespace {

using namespace uflgen;

constexpr InstanceCode benchCode = 331;
constexpr std::size_t Side = 1000;

void Generate(benchmark::State& state, const char* parameters) {
    const FamilyParameters family = ParseFamilyParameters(parameters);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenerateFamilyInstance(family, benchCode));
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}

void BM_GenerateUniform(benchmark::State& state) { Generate(state, "uniform,n=1000"); }
BENCHMARK(BM_GenerateUniform)->Unit(benchmark::kMicrosecond);

void BM_GenerateEuclidean(benchmark::State& state) { Generate(state, "euclidean,n=1000"); }
BENCHMARK(BM_GenerateEuclidean)->Unit(benchmark::kMicrosecond);

// As many draws as the family takes (the rare dropped draw aside), each kept in a cell of a
// matrix as large as the instance's, which is allocated afresh each time as the instance is.
void Floor(benchmark::State& state, std::size_t draws) {
    for (auto _ : state) {
        std::vector<std::int32_t> cells(Side * Side + Side);
        Xoshiro256StarStar source(benchCode);
        std::int32_t* cell = cells.data();
        for (std::size_t draw = 0; draw < draws; ++draw) {
            *cell++ = static_cast<std::int32_t>(source.Next());
        }
        std::fill(cell, cells.data() + cells.size(), 0);
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
    state.counters["draws"] = static_cast<double>(draws);
}

// A cost per pair and an opening cost per facility.
void BM_UniformFloor(benchmark::State& state) { Floor(state, Side * Side + Side); }
BENCHMARK(BM_UniformFloor)->Unit(benchmark::kMicrosecond);

// Two coordinates per facility and per client and an opening cost per facility.
void BM_EuclideanFloor(benchmark::State& state) { Floor(state, 2 * (Side + Side) + Side); }
BENCHMARK(BM_EuclideanFloor)->Unit(benchmark::kMicrosecond);

void BM_ToInstance(benchmark::State& state) {
    const FamilyInstance instance =
        GenerateFamilyInstance(ParseFamilyParameters("uniform,n=1000"), benchCode);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToInstance(instance));
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_ToInstance)->Unit(benchmark::kMicrosecond);

}  // namespace
