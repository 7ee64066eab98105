/*
 * Registers --jobs with its checks, so that a command receives a thread count from 1 to MaxJobs.
 */
#include "jobs_option.h"

#include <uflgen/series/option_checks.h>

#include "whole_number.h"

namespace uflgen {

void AddJobsOption(CLI::App& command, int& jobs, const std::string& description) {
    // Set before the option is added, because default_str shows this value and it stays when
    // --jobs isn't given.
    jobs = AvailableCpus();
    command.add_option("-j,--jobs", jobs, description + "; by default one per CPU available")
        ->check(WholeNumber())
        ->check(CLI::Range(1, MaxJobs))
        ->default_str(std::to_string(jobs));
}

}  // namespace uflgen
