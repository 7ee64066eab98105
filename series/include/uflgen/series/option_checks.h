#pragma once

// The checks of the options that the command-line tool and the Python module share: how many
// threads a command may take, and a time limit in seconds.

#include <optional>
#include <string>
#include <string_view>

namespace uflgen {

// The most threads a command takes (uflgen-cli's --jobs, the jobs of uflgen.solve).
inline constexpr int MaxJobs = 1024;

// The CPUs that the process may run on, from 1 to MaxJobs: its affinity (narrowed by taskset, a
// cgroup's cpuset or a container's CPU limit) rather than the machine's count.
int AvailableCpus();

// Raises SeriesError "jobs must be 1 .. 1024" for a count outside 1 .. MaxJobs.
void CheckJobs(int jobs);

// The seconds of a text in C syntax ("10", "0.5", "1e3"); nothing unless the whole text is a
// positive, finite number.
std::optional<double> ParsePositiveSeconds(std::string_view text);

// "'0' is not a positive number of seconds": how a text refused by ParsePositiveSeconds is named.
std::string NotPositiveSecondsText(std::string_view text);

// Raises SeriesError "time limit 0 is not a positive number of seconds" for seconds that are not
// positive and finite.
void CheckTimeLimit(double seconds);

}  // namespace uflgen
