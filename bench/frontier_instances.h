#pragma once

// The instances of the frontier benchmark, each named three ways at once, "group/kind/name",
// so that a filter picks a group ("kg250/"), a class of one ("kg250/A/", "kg250/A-sym/"), one
// instance, or any mix:
//
//   orlib      OR-Library's files of the test data (kind "cap").
//   euclidean  euclidean instances whose relaxation is integral or nearly, n = 200.
//   panel      the standard family's panel of 30 codes (panel_codes.h).
//   kg250      the six classes of Koerkel and Ghosh at 250 x 250, codes 1 to 3: uniform
//              connection costs 1000..2000 and opening costs 100..200 (A), 1000..2000 (B) or
//              10000..20000 (C), asymmetric ("A") or symmetric ("A-sym").
//   dense      1000 x 1000 with every pair available: uniform with class C's opening costs, and
//              the random instance in OR-Library's layout (random_orlib_instance.h).
//   kg500      the six classes at 500 x 500, codes 1 to 3, on every core by default.
//   kg750      the six classes at 750 x 750, code 1, on every core by default.
//
// The families' presets are the kg groups. Instances are made only when they are run.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/instance.h>

namespace uflgen::bench {

struct FrontierInstance {
    std::string group;
    std::string kind;
    std::string name;       // a family's canonical name, a file's stem, or the random instance's
    bool allCores = false;  // run on every core unless the thread counts are given
    std::function<Instance()> make;

    std::string key() const { return group + "/" + kind + "/" + name; }
};

// In the order above, from the quick to the slow. orlibFolder holds the cap files.
std::vector<FrontierInstance> FrontierInstances(const std::string& orlibFolder);

// The instance of one family name with a single code, "uniform,n=250:1"; raises EFamilyError
// for a bad name, std::invalid_argument for a range of codes and what ParseInstanceCode raises
// for a bad code.
FrontierInstance NamedInstance(std::string_view name);

}  // namespace uflgen::bench
