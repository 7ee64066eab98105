// The time and nodes to prove the optimum of each code of a panel of 30, on one thread and on
// every core, all in one run, followed by the median and the slowest time of each thread count
// and the ratio of the two totals.
//
// The panel is that of panel_codes.h. The run refuses a panel in which one code's stream of
// draws reaches another's within an instance.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <uflgen/solver/solver.h>

#include "all_cores.h"
#include "panel_codes.h"

namespace {

using namespace uflgen;
using bench::AllCores;
using bench::Panel;

// More draws than any instance takes (2000 and the few redrawn clients), so that two codes
// whose streams meet within it would share most of their rows.
constexpr int DrawsCompared = 4096;

bool HasNearDuplicates() {
    for (InstanceCode code : Panel) {
        RandomSource source;
        source.Seed(code);
        for (int draw = 0; draw < DrawsCompared; ++draw) {
            source.NextIndex(1);
            for (InstanceCode other : Panel) {
                if (other != code && source.state() == static_cast<std::uint32_t>(other)) {
                    std::fprintf(stderr, "codes %d and %d are near duplicates\n", code, other);
                    return true;
                }
            }
        }
    }
    return false;
}

struct Measured {
    double seconds = 0;
    double nodes = 0;
};

// Per thread count, per code.
std::map<int, std::map<InstanceCode, Measured>> measured;

void BM_SolvePanelCode(benchmark::State& state, InstanceCode code, int threads) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    solver::Problem problem(matrix);
    solver::SolveOptions options;
    options.threads = threads;
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(problem, options);
    }
    if (result.status != solver::SolveStatus::Optimal) {
        state.SkipWithError("not proven");
        return;
    }
    state.counters["value"] = static_cast<double>(*result.value);
    state.counters["nodes"] = static_cast<double>(result.nodes);
    measured[threads][code] = {result.seconds, static_cast<double>(result.nodes)};
}

void PrintSummary() {
    std::map<int, double> totals;
    for (auto& [threads, codes] : measured) {
        std::vector<double> seconds;
        double nodes = 0;
        for (auto& [code, m] : codes) {
            seconds.push_back(m.seconds);
            nodes += m.nodes;
            totals[threads] += m.seconds;
        }
        std::ranges::sort(seconds);
        std::size_t n = seconds.size();
        double median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
        std::printf(
            "%2d thread(s), %zu codes: median %.3f s, slowest %.3f s, total %.2f s, "
            "%.0f nodes\n",
            threads, n, median, seconds.back(), totals[threads], nodes);
    }
    if (totals.size() == 2) {
        std::printf("one thread against %d: %.1f times the time\n", totals.rbegin()->first,
                    totals.begin()->second / totals.rbegin()->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (HasNearDuplicates()) {
        return 1;
    }
    for (int threads : {1, AllCores()}) {
        for (InstanceCode code : Panel) {
            std::string name = "BM_SolvePanel/code:" + std::to_string(code) +
                               "/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(), BM_SolvePanelCode, code, threads)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
