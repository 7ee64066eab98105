// uflgen-cli generate of 50 instances uniform,n=1000 in the OR-Library layout, on its default
// threads, against the floor of writing the same bytes into the same kind of folder on as many
// threads, and against writing them through a series' own whole-file writer; and the memory
// generate takes beyond that of a run of one tiny instance, against one matrix of 4 bytes a pair
// and one file buffer a thread. The three are run in turns, each into an emptied folder under
// TMPDIR (or /tmp); emptying it is not timed. Prints the medians and their ratio, and the same
// for the processor time of all threads, which a machine busy with other work stretches less
// than the time on the clock; and generate's page faults beyond the tiny run's, which are its
// threads' matrices touched once each.
//
// Usage: family_series_bench [ROUNDS]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/text_sink.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/option_checks.h>
#include <uflgen/series/output_folder.h>

#include "empty_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Family = "uniform,n=1000";
constexpr int Instances = 50;

using uflgen::bench::EmptyFolder;

// What the last round wrote is on its way to the disk before the next is timed.
void Empty(EmptyFolder& folder) {
    folder.Clear();
    ::sync();
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double Seconds(const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; }

// User and system time.
double ProcessorSeconds(const rusage& usage) {
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

struct Run {
    double seconds;
    double processorSeconds;
    long peakKilobytes;
    long pageFaults;
};

// uflgen-cli generate NAME -o FOLDER --format orlib, on its default threads.
Run Generate(const std::string& name, const fs::path& folder) {
    const std::string output = folder.string();
    const char* argv[] = {UFLGEN_CLI, "generate", name.c_str(),   "--format",
                          "orlib",    "-o",       output.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child;
    if (posix_spawn(&child, UFLGEN_CLI, nullptr, nullptr, const_cast<char* const*>(argv),
                    environ) != 0) {
        throw std::runtime_error("cannot start uflgen-cli");
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("uflgen-cli generate failed");
    }
    return {Seconds(std::chrono::steady_clock::now() - start), ProcessorSeconds(usage),
            usage.ru_maxrss, usage.ru_minflt};
}

// The seconds on the clock and the processor seconds of all threads that a call took.
struct Timing {
    double seconds;
    double processorSeconds;
};

// Calls write(index) for every file on `jobs` threads that take the files in turn. The threads
// have ended when it returns, so that this process's processor time holds all of theirs.
template <typename Write>
Timing OnThreads(int jobs, int files, Write write) {
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int index; (index = next++) < files;) {
            write(index);
        }
    };
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::jthread> threads;
        for (int thread = 1; thread < jobs; ++thread) {
            threads.emplace_back(work);
        }
        work();
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    return {seconds, ProcessorSeconds(after) - ProcessorSeconds(before)};
}

// The files' bytes, made once, each written in one call.
Timing WriteFloor(const std::vector<std::string>& files, const fs::path& folder, int jobs) {
    return OnThreads(jobs, static_cast<int>(files.size()), [&](int index) {
        const fs::path path = folder / ("floor-" + std::to_string(index) + ".orlib");
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const std::string& bytes = files[index];
        if (file < 0 ||
            ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::close(file) != 0) {
            throw std::runtime_error("cannot write " + path.string());
        }
    });
}

// The same through the whole-file writer of a series, a buffer of the sink's size at a time:
// what generate does besides making the instances and their text.
Timing WriteThroughSeriesWriter(const std::vector<std::string>& files, const fs::path& folder,
                                int jobs) {
    const uflgen::OutputFolder output(folder);
    return OnThreads(jobs, static_cast<int>(files.size()), [&](int index) {
        const std::string_view bytes = files[index];
        output.WriteFile(
            "writer-" + std::to_string(index) + ".orlib", [bytes](uflgen::TextSink& out) {
                for (std::size_t at = 0; at < bytes.size(); at += uflgen::TextSink::BufferSize) {
                    out.Append(bytes.substr(at, uflgen::TextSink::BufferSize));
                }
            });
    });
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int jobs = uflgen::AvailableCpus();
    const uflgen::FamilyParameters parameters = uflgen::ParseFamilyParameters(Family);
    const std::string series = std::string(Family) + ":1.." + std::to_string(Instances);
    EmptyFolder folder;
    // Measured before the files are made: a child started by posix_spawn shares this process's
    // memory until it runs the program, and its peak counts this process's pages of then.
    // The memory of a run whose instance is tiny: the program itself and its threads.
    const Run tiny = Generate("uniform,n=1:1", folder.path());
    Empty(folder);
    const Run whole = Generate(series, folder.path());
    Empty(folder);
    std::vector<std::string> files;
    for (uflgen::InstanceCode code = 1; code <= Instances; ++code) {
        files.push_back(uflgen::InstanceText(uflgen::InstanceFormat::Orlib,
                                             uflgen::GenerateFamilyInstance(parameters, code)));
    }
    std::vector<double> floors;
    std::vector<double> floorWork;
    std::vector<double> writers;
    std::vector<double> generates;
    std::vector<double> generateWork;
    for (int round = 0; round < rounds; ++round) {
        const Timing floor = WriteFloor(files, folder.path(), jobs);
        floors.push_back(floor.seconds);
        floorWork.push_back(floor.processorSeconds);
        Empty(folder);
        writers.push_back(WriteThroughSeriesWriter(files, folder.path(), jobs).seconds);
        Empty(folder);
        const Run generate = Generate(series, folder.path());
        generates.push_back(generate.seconds);
        generateWork.push_back(generate.processorSeconds);
        Empty(folder);
    }
    const double floor = Median(floors);
    const double generate = Median(generates);
    const double budgetKilobytes =
        jobs *
        (4.0 * parameters.n * parameters.m + 4.0 * parameters.n + uflgen::TextSink::BufferSize) /
        1024;
    const long matrixPages =
        (4L * parameters.n * parameters.m + ::sysconf(_SC_PAGESIZE) - 1) / ::sysconf(_SC_PAGESIZE);
    std::printf("%d instances %s in orlib, %zu bytes each, %d jobs, %d rounds, folder %s\n",
                Instances, Family, files.front().size(), jobs, rounds,
                folder.path().parent_path().c_str());
    std::printf("floor (the same bytes on %d threads): median %.3f s\n", jobs, floor);
    std::printf("the same through a series' writer:    median %.3f s\n", Median(writers));
    std::printf("uflgen-cli generate:                  median %.3f s\n", generate);
    std::printf("ratio generate / floor: %.2f (goal <= 1.5)\n", generate / floor);
    std::printf(
        "processor time of all threads: floor median %.3f s, generate median %.3f s; "
        "ratio %.2f\n",
        Median(floorWork), Median(generateWork), Median(generateWork) / Median(floorWork));
    std::printf(
        "memory beyond a run of one tiny instance: %ld kB, budget %.0f kB (%d x (matrix "
        "+ opening costs + buffer)); ratio %.2f (goal <= 1)\n",
        whole.peakKilobytes - tiny.peakKilobytes, budgetKilobytes, jobs,
        (whole.peakKilobytes - tiny.peakKilobytes) / budgetKilobytes);
    std::printf(
        "page faults beyond a run of one tiny instance: %ld, against %d matrices of %ld "
        "pages: %ld\n",
        whole.pageFaults - tiny.pageFaults, jobs, matrixPages, jobs * matrixPages);
    return 0;
}
