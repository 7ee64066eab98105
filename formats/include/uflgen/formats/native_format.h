#pragma once

// Any Instance as an instance file, in the layout of generation/instance_file.h: the header,
// "facility client cost" lines right-aligned in 5, 5 and 4 characters (wider values in full
// after one space, costs with the instance's decimals), and an empty line, all ending in CR LF.
//
// The header alone stands for 100 facilities by 100 clients, each opening at FixedOpeningCost:
// a code's instance, and any other of those sizes and opening costs, is written so, and gives
// InstanceFileText's bytes for a code. Every other instance states its sizes and opening costs
// after the header, so that the file reads back as the same instance:
//
//     <header>; 2 facilities, 3 clients, opening cost 2500.5
//     <header>; 2 facilities, 3 clients, opening costs per facility
//
// the second where the opening costs differ, each facility's then on a line of its own before
// its pairs, with client 0: "    1    0 2500.5". An instance without facilities states no
// opening cost.

#include <string>

#include <uflgen/generation/instance.h>

namespace uflgen {

std::string NativeText(const Instance& instance);

}  // namespace uflgen
