#pragma once

// The statistics of an instance as one line of JSON for uflgen-cli stats --json, with the field
// names of stats_field that the Python module shares. The name is the first member: "code": 331,
// "file": "cap71.txt", or "name": "uniform,n=50:1" followed by "code": 1. Costs with decimals are
// JSON numbers that read back as the nearest double.

#include <string>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

// {"code", "finite_entries", "cost_histogram", "unserved_clients", "least_served",
// "most_served", "feasible"}, each served one {"client", "facilities"}.
std::string StatsJson(InstanceCode code, const InstanceStats& stats);

// The sizes of an instance of any size and the decimals of its costs.
struct InstanceSizes {
    int facilities;
    int clients;
    int decimals;
};

// {"file", "facilities", "clients", "finite_entries", "lowest_cost", "highest_cost",
// "lowest_fixed_cost", "highest_fixed_cost", "unserved_clients", "least_served", "most_served",
// "feasible"}, with "name" and "code" in the place of "file" for a family's instance.
std::string FileStatsJson(const InstanceName& name, const InstanceSizes& sizes,
                          const FileInstanceStats& stats);

}  // namespace uflgen
