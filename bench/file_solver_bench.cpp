// The solver against cbc on instances that are not codes, one run each: OR-Library's cap71 to
// cap134, read from the test data, and random instances of the same layout, 100 x 1000 and
// 1000 x 1000, made from a fixed seed (random_orlib_instance.h). cbc gets the same instance as the
// LP file that uflgen-cli show --format lp writes, and is skipped when it is not installed.
//
// The random instances take cbc minutes, so they run only when the filter names them:
//     build/bench/file_solver_bench --benchmark_filter=Large
// Without a filter, or with one that does not mention Large, only the cap files run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <string_view>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/formats/lp_format.h>
#include <uflgen/solver/solver.h>

#include "cbc_run.h"
#include "random_orlib_instance.h"

namespace {

using namespace uflgen;

constexpr const char* CapFiles[] = {"cap71",  "cap72",  "cap73",  "cap74",  "cap101", "cap102",
                                    "cap103", "cap104", "cap131", "cap132", "cap133", "cap134"};

Instance CapInstance(const std::string& name) {
    return ReadInstanceFile(std::string(UFLGEN_ORLIB_DATA) + "/" + name + ".txt");
}

void Report(benchmark::State& state, double value, double nodes) {
    state.counters["value"] = value;
    state.counters["nodes"] = nodes;
}

// The large instances stop at this limit, unproven (proven=0), rather than run for hours.
constexpr double LargeTimeLimitSeconds = 600;

void BM_Solve(benchmark::State& state, const Instance& instance) {
    const solver::Problem problem(instance);
    solver::SolveOptions options;
    if (instance.facilityCount() * static_cast<std::int64_t>(instance.clientCount) > 100'000) {
        options.timeLimitSeconds = LargeTimeLimitSeconds;
    }
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(problem, options);
    }
    Report(state, static_cast<double>(result.value.value_or(-1)) / std::pow(10, instance.decimals),
           static_cast<double>(result.nodes));
    state.counters["proven"] = result.status == solver::SolveStatus::Optimal ? 1 : 0;
}

void BM_Cbc(benchmark::State& state, const Instance& instance) {
    if (const auto result = bench::TimeCbc(state, LpText(instance))) {
        Report(state, result->value, result->nodes);
    }
}

void Register(const std::string& name, const Instance& instance, benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(("BM_Solve/" + name).c_str(), BM_Solve, instance)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(unit);
    benchmark::RegisterBenchmark(("BM_Cbc/" + name).c_str(), BM_Cbc, instance)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(unit);
}

bool FilterNamesLarge(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--benchmark_filter") &&
            argument.find("Large") != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* name : CapFiles) {
        Register(name, CapInstance(name), benchmark::kMillisecond);
    }
    if (FilterNamesLarge(argc, argv)) {
        Register("Large_random_100x1000", bench::RandomOrlibInstance(100, 1000),
                 benchmark::kSecond);
        Register("Large_random_1000x1000", bench::RandomOrlibInstance(1000, 1000),
                 benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
