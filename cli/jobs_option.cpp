#include "jobs_option.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "whole_number.h"

namespace uflgen {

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

void AddJobsOption(CLI::App& command, int& jobs, const std::string& description) {
    jobs = AvailableCpus();
    command.add_option("-j,--jobs", jobs, description + "; by default one per CPU available")
        ->check(WholeNumber())
        ->check(CLI::Range(1, MaxJobs))
        ->default_str(std::to_string(jobs));
}

}  // namespace uflgen
