#pragma once

// Any Instance as an instance file, in the layout of generation/instance_file.h: the header,
// "facility client cost" lines right-aligned in 5, 5 and 4 characters (wider values in full
// after one space, costs with the instance's decimals), and an empty line, all ending in CR LF. A
// code's instance gives InstanceFileText's bytes.

#include <string>

#include <uflgen/generation/instance.h>

namespace uflgen {

// The file holds no fixed costs: readers take FixedOpeningCost, so an instance whose fixed costs
// are not all that raises std::invalid_argument.
std::string NativeText(const Instance& instance);

}  // namespace uflgen
