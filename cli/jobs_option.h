#pragma once

// The --jobs option of the commands that work through many codes: how many threads they use. By
// default one per CPU that the process may run on, which is its affinity (narrowed by taskset,
// a cgroup's cpuset or a container's CPU limit) rather than the machine's count.

#include <CLI/CLI.hpp>

#include <string>

namespace uflgen {

inline constexpr int MaxJobs = 1024;

// The CPUs in the process's affinity, from 1 to MaxJobs.
int AvailableCpus();

// Sets jobs to AvailableCpus(), and to the option's value when it is given, from 1 to MaxJobs.
void AddJobsOption(CLI::App& command, int& jobs, const std::string& description);

}  // namespace uflgen
