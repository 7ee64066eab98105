#pragma once

// The best solution found so far, shared by every search thread: its value is read at every
// node without a lock, and only a better solution takes the lock.

#include <atomic>
#include <mutex>
#include <vector>

#include "solution.h"

namespace uflgen::solver {

class Incumbent {
public:
    explicit Incumbent(Solution initial) : value_(initial.cost), solution_(std::move(initial)) {}

    Cost value() const { return value_.load(std::memory_order_relaxed); }

    void offer(Cost cost, const std::vector<int>& openFacilities) {
        if (cost >= value()) {
            return;
        }
        std::lock_guard lock(mutex_);
        if (cost < solution_.cost) {
            solution_ = {openFacilities, cost};
            value_.store(cost, std::memory_order_relaxed);
        }
    }

    Solution solution() const {
        std::lock_guard lock(mutex_);
        return solution_;
    }

private:
    std::atomic<Cost> value_;
    mutable std::mutex mutex_;
    Solution solution_;
};

}  // namespace uflgen::solver
