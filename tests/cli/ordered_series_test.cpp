// RunInOrder: results reported in the order of the items however the threads finish them, and
// the failure of the lowest item stopping the series. Items wait on each other's progress, never
// on time, to finish out of order.

#include "cli/ordered_series.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace uflgen {
namespace {

// Blocks until the counter reaches the value.
void WaitFor(const std::atomic<int>& counter, int value) {
    for (int seen = counter.load(); seen < value; seen = counter.load()) {
        counter.wait(seen);
    }
}

void Count(std::atomic<int>& counter) {
    ++counter;
    counter.notify_all();
}

TEST(RunInOrder, ReportsInTheOrderOfTheItemsWhenTheyFinishOutOfOrder) {
    constexpr int Jobs = 4;
    std::atomic<int> laterFinished{0};
    std::vector<std::uint64_t> reported;
    RunInOrder<std::uint64_t>(
        40, Jobs,
        [&] {
            return [&](std::uint64_t index) {
                // Item 0 finishes only after the three taken beside it.
                if (index == 0) {
                    WaitFor(laterFinished, Jobs - 1);
                } else if (index < Jobs) {
                    Count(laterFinished);
                }
                return index;
            };
        },
        [&](std::uint64_t& index) { reported.push_back(index); });
    std::vector<std::uint64_t> expected;
    for (std::uint64_t index = 0; index < 40; ++index) {
        expected.push_back(index);
    }
    EXPECT_EQ(reported, expected);
}

// Item 7 fails first while item 5 waits; item 5 then fails too, and it is the one raised.
TEST(RunInOrder, TheLowestFailureIsRaisedAndNothingAfterItIsReported) {
    std::atomic<int> sevenFailed{0};
    std::vector<std::uint64_t> reported;
    const auto run = [&] {
        RunInOrder<std::uint64_t>(
            100, 4,
            [&] {
                return [&](std::uint64_t index) {
                    if (index == 5) {
                        WaitFor(sevenFailed, 1);
                        throw std::runtime_error("item 5");
                    }
                    if (index == 7) {
                        Count(sevenFailed);
                        throw std::runtime_error("item 7");
                    }
                    return index;
                };
            },
            [&](std::uint64_t& index) { reported.push_back(index); });
    };
    try {
        run();
        FAIL() << "no failure raised";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "item 5");
    }
    EXPECT_EQ(reported, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
}

TEST(RunInOrder, AFailedReportStopsTheSeries) {
    for (int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        std::vector<std::uint64_t> reported;
        EXPECT_THROW(RunInOrder<std::uint64_t>(
                         1000, jobs, [] { return [](std::uint64_t index) { return index; }; },
                         [&](std::uint64_t& index) {
                             if (index == 3) {
                                 throw std::runtime_error("report 3");
                             }
                             reported.push_back(index);
                         }),
                     std::runtime_error);
        EXPECT_EQ(reported, (std::vector<std::uint64_t>{0, 1, 2}));
    }
}

TEST(RunInOrder, OneJobRunsOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    int reports = 0;
    RunInOrder<bool>(
        5, 1, [&] { return [&](std::uint64_t) { return std::this_thread::get_id() == caller; }; },
        [&](bool& onCaller) {
            EXPECT_TRUE(onCaller);
            ++reports;
        });
    EXPECT_EQ(reports, 5);
}

}  // namespace
}  // namespace uflgen
