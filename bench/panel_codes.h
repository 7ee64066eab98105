#pragma once

// The panel of 30 codes that the solver's speed on the standard instances is measured by: 0 and
// 2 to 29, the first 29 codes that are neither infeasible nor a near duplicate (code 1 is code 0
// shifted by one draw), and 331, the program's first code.

#include <array>

#include <uflgen/generation/instance_code.h>

namespace uflgen::bench {

inline constexpr std::array<InstanceCode, 30> Panel = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                       21, 22, 23, 24, 25, 26, 27, 28, 29, 331};

}  // namespace uflgen::bench
