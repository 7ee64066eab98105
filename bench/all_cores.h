#pragma once

// The thread count of "every core": what the system says it has, at least one.

#include <algorithm>
#include <thread>

namespace uflgen::bench {

inline int AllCores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace uflgen::bench
