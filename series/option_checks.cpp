#include <uflgen/series/option_checks.h>

#include <sched.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>

#include <uflgen/series/series_error.h>

namespace uflgen {

namespace {

bool IsPositiveSeconds(double seconds) { return seconds > 0 && std::isfinite(seconds); }

// The shortest text that reads back as the number: "0.5", "1e+100", "inf".
std::string NumberText(double number) {
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
    return std::string(text.data(), end);
}

}  // namespace

int AvailableCpus() {
    // The set is sized for as many CPUs as the kernel may have, which can be more than the
    // fixed cpu_set_t holds; EINVAL says the set was too small.
    constexpr int MostCpusOfAKernel = 1 << 16;
    for (int size = CPU_SETSIZE; size <= MostCpusOfAKernel; size *= 2) {
        const auto free = [](cpu_set_t* set) { CPU_FREE(set); };
        const std::unique_ptr<cpu_set_t, decltype(free)> set(CPU_ALLOC(size), free);
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        if (!set) {
            return 1;
        }
        if (::sched_getaffinity(0, bytes, set.get()) == 0) {
            return std::clamp(CPU_COUNT_S(bytes, set.get()), 1, MaxJobs);
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return 1;
}

void CheckJobs(int jobs) {
    if (jobs < 1 || jobs > MaxJobs) {
        throw SeriesError("jobs must be 1 .. " + std::to_string(MaxJobs));
    }
}

std::optional<double> ParsePositiveSeconds(std::string_view text) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (error != std::errc() || stop != end || !IsPositiveSeconds(seconds)) {
        return std::nullopt;
    }
    return seconds;
}

std::string NotPositiveSecondsText(std::string_view text) {
    return "'" + std::string(text) + "' is not a positive number of seconds";
}

void CheckTimeLimit(double seconds) {
    if (!IsPositiveSeconds(seconds)) {
        throw SeriesError("time limit " + NumberText(seconds) +
                          " is not a positive number of seconds");
    }
}

}  // namespace uflgen
