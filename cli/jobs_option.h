#pragma once

// The --jobs option of the commands that work through many codes: how many threads they use, by
// default one per CPU that the process may run on (AvailableCpus).

#include <CLI/CLI.hpp>

#include <string>

namespace uflgen {

// Sets jobs to AvailableCpus(), and to the option's value when it is given, from 1 to MaxJobs.
void AddJobsOption(CLI::App& command, int& jobs, const std::string& description);

}  // namespace uflgen
