// Reading an orlib file of 1000 facilities by 1000 clients, against the floor of reading its
// bytes and parsing its numbers with std::from_chars alone, as integers, which is what any
// reader of the file must do at least. The two run in turns, in the same iterations, so that a
// busy machine slows both alike; the ratio of their fastest turns is the figure:
//     build/bench/reader_bench
// The file holds whole costs from 1000 to 2000 and opening costs from 1000 to 2000, drawn from a
// fixed seed, as OrlibText writes them; it is made in TMPDIR (or /tmp) and removed afterwards.
// The peak memory of a read is printed too, in bytes a pair, counted at every allocation.

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <stdexcept>
#include <string>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/formats/orlib_format.h>

// Every allocation of the program counted, so that a read's peak is known exactly.
namespace {
std::size_t HeapNow = 0;
std::size_t HeapPeak = 0;
}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    HeapNow += malloc_usable_size(block);
    HeapPeak = std::max(HeapPeak, HeapNow);
    return block;
}

// GCC takes the free of a block from operator new for a mismatch; here new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
    HeapNow -= malloc_usable_size(block);
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

namespace fs = std::filesystem;
using namespace uflgen;

constexpr int Size = 1000;

class OrlibFile {
public:
    OrlibFile() {
        std::string pattern = fs::temp_directory_path() / "uflgen-reader-bench-XXXXXX";
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0) {
            throw std::runtime_error("cannot create a file for the benchmark");
        }
        ::close(descriptor);
        path_ = pattern;
        std::ofstream(path_, std::ios::binary) << OrlibText(RandomInstance());
    }
    ~OrlibFile() { fs::remove(path_); }

    const fs::path& path() const { return path_; }

private:
    // mt19937_64's raw draws are the same everywhere, so the file is too.
    static Instance RandomInstance() {
        std::mt19937_64 random(20261222);
        auto draw = [&] { return static_cast<ScaledCost>(1000 + random() % 1001); };
        Instance instance;
        instance.clientCount = Size;
        for (int facility = 0; facility < Size; ++facility) {
            instance.fixedCosts.push_back(draw());
        }
        instance.costs.resize(static_cast<std::size_t>(Size) * Size);
        std::ranges::generate(instance.costs, draw);
        return instance;
    }

    fs::path path_;
};

std::string ReadBytes(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::string text(fs::file_size(path), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(descriptor, text.data() + done, text.size() - done);
        if (got <= 0) {
            throw std::runtime_error("cannot read " + path.string());
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    return text;
}

// The floor: every number of the file, capacities and demands included, parsed into a vector.
std::vector<std::int64_t> ParseFloor(const fs::path& path) {
    const std::string text = ReadBytes(path);
    std::vector<std::int64_t> numbers;
    numbers.reserve(static_cast<std::size_t>(Size) * Size + 3 * Size + 2);
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        if (*at == ' ' || *at == '\n') {
            ++at;
            continue;
        }
        std::int64_t value = 0;
        const auto [stop, error] = std::from_chars(at, end, value);
        if (error != std::errc()) {
            throw std::runtime_error("the floor cannot parse the file");
        }
        numbers.push_back(value);
        at = stop;
    }
    return numbers;
}

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The most the heap held at once during the read, beyond what it held before, in bytes a pair.
double PeakBytesPerPair(const fs::path& path) {
    const std::size_t before = HeapNow;
    HeapPeak = before;
    benchmark::DoNotOptimize(ReadInstanceFile(path));
    return static_cast<double>(HeapPeak - before) / (static_cast<double>(Size) * Size);
}

void BM_ReadOrlibAgainstFromChars(benchmark::State& state) {
    const OrlibFile file;
    double fastestFloor = 1e9;
    double fastestReader = 1e9;
    for (auto _ : state) {
        fastestFloor = std::min(fastestFloor, Seconds([&] { return ParseFloor(file.path()); }));
        fastestReader =
            std::min(fastestReader, Seconds([&] { return ReadInstanceFile(file.path()); }));
    }
    state.counters["floor_ms"] = fastestFloor * 1e3;
    state.counters["reader_ms"] = fastestReader * 1e3;
    state.counters["ratio"] = fastestReader / fastestFloor;
    state.counters["peak_bytes_a_pair"] = PeakBytesPerPair(file.path());
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file.path())) / 1e6;
}
BENCHMARK(BM_ReadOrlibAgainstFromChars)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
