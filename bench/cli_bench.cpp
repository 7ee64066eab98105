// uflgen-cli generate over a series of 20,000 codes, against the floor of creating as many files
// of an instance's size with one write each, and against writing the same bytes whole, through
// the temporary file that generate uses. Each writes into a fresh folder under TMPDIR (or /tmp)
// every iteration; clearing it is not timed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/instance_file.h>
#include <uflgen/series/output_folder.h>

#include "empty_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int SeriesLength = 20000;
constexpr std::size_t InstanceFileSize = 16064;

using uflgen::bench::EmptyFolder;

// Without jobs, generate takes its default: a thread per CPU of its affinity.
void RunGenerate(const fs::path& folder, std::optional<int> jobs = std::nullopt) {
    const std::string range = "1.." + std::to_string(SeriesLength);
    const std::string output = folder.string();
    const std::string threads = jobs ? std::to_string(*jobs) : "";
    std::vector<const char*> argv = {UFLGEN_CLI, "generate", range.c_str(), "-o", output.c_str()};
    if (jobs) {
        argv.insert(argv.end(), {"--jobs", threads.c_str()});
    }
    argv.push_back(nullptr);
    // The series' warnings about infeasible codes are not what is measured.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child;
    const int failed = posix_spawn(&child, UFLGEN_CLI, &actions, nullptr,
                                   const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("uflgen-cli generate failed");
    }
}

// Times writeSeries(folder) on an empty folder in every iteration.
template <typename WriteSeries>
void TimeSeries(benchmark::State& state, WriteSeries writeSeries) {
    EmptyFolder folder;
    for (auto _ : state) {
        writeSeries(folder.path());
        state.PauseTiming();
        folder.Clear();
        state.ResumeTiming();
    }
    state.counters["files/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SeriesLength, benchmark::Counter::kIsRate);
}

void BM_FileCreationFloor(benchmark::State& state) {
    const std::string bytes(InstanceFileSize, 'x');
    TimeSeries(state, [&bytes](const fs::path& folder) {
        for (int code = 1; code <= SeriesLength; ++code) {
            const fs::path path = folder / (std::to_string(code) + ".txt");
            const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (file < 0 ||
                ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
                ::close(file) != 0) {
                throw std::runtime_error("cannot write " + path.string());
            }
        }
    });
}
BENCHMARK(BM_FileCreationFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same bytes through the temporary file and the link that generate uses: what writing
// every file whole costs by itself, before any instance is made.
void BM_WholeFileFloor(benchmark::State& state) {
    const std::string bytes(InstanceFileSize, 'x');
    TimeSeries(state, [&bytes](const fs::path& folder) {
        const uflgen::OutputFolder output(folder);
        for (int code = 1; code <= SeriesLength; ++code) {
            output.WriteFile(std::to_string(code) + ".txt", bytes);
        }
    });
}
BENCHMARK(BM_WholeFileFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Generate(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    TimeSeries(state, [jobs](const fs::path& folder) { RunGenerate(folder, jobs); });
}
BENCHMARK(BM_Generate)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_GenerateByDefault(benchmark::State& state) {
    TimeSeries(state, [](const fs::path& folder) { RunGenerate(folder); });
}
BENCHMARK(BM_GenerateByDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The work generate does per file besides writing it.
void BM_InstanceFileText(benchmark::State& state) {
    uflgen::CostMatrix matrix;
    uflgen::GenerateCostMatrix(331, matrix);
    for (auto _ : state) {
        benchmark::DoNotOptimize(uflgen::InstanceFileText(matrix));
    }
}
BENCHMARK(BM_InstanceFileText);

void BM_GenerateAndCheckClients(benchmark::State& state) {
    uflgen::CostMatrix matrix;
    uflgen::RandomSource source;
    for (auto _ : state) {
        uflgen::GenerateCostMatrix(331, matrix, source);
        benchmark::DoNotOptimize(uflgen::UnservedClients(matrix));
    }
}
BENCHMARK(BM_GenerateAndCheckClients);

}  // namespace
