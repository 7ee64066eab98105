#pragma once

// The items of a series worked on several threads, their results reported in the items' order,
// so that what a series prints is the same on any number of threads.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace uflgen {

// How a series is stopped from outside, and told that it runs on fewer threads than asked.
struct SeriesControl {
    // Once set (by a signal), no further item is taken; those in hand are finished and reported.
    const std::atomic<bool>* stop = nullptr;
    // Called when only `started` of the jobs could start (a process limit, too little memory
    // for a stack); the series goes on with them.
    std::function<void(int started, const std::system_error& error)> threadsShort = {};
};

// Calls work(index) for every index from 0 to count - 1 and report(result) for each result, in
// the order of the indices and one at a time. newWork() is called once per thread and returns
// its work, so that each thread keeps state of its own; the calling thread is one of the jobs.
// The indices are taken in order, so the first failure (the lowest index whose work or report
// throws) stops the series with every earlier item done and reported and nothing later
// reported; it is rethrown once every thread has stopped.
template <typename Result, typename NewWork>
void RunInOrder(std::uint64_t count, int jobs, NewWork newWork, std::function<void(Result&)> report,
                const SeriesControl& control = {});

namespace detail {

template <typename Result>
class OrderedSeries {
public:
    OrderedSeries(std::uint64_t count, std::uint64_t window, std::function<void(Result&)> report,
                  const std::atomic<bool>* stop)
        : count_(count), window_(window), report_(std::move(report)), stop_(stop) {}

    template <typename Work>
    void Run(Work work) {
        for (std::uint64_t index; (index = Take()) < count_;) {
            try {
                Finish(index, work(index));
            } catch (...) {
                std::lock_guard lock(mutex_);
                Fail(index, std::current_exception());
            }
        }
    }

    void RaiseFailure() const {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    // The next index, once it is within the window of the first unreported one, so that the
    // results held for reporting stay few when one thread falls behind; count_ once stopped.
    std::uint64_t Take() {
        std::unique_lock lock(mutex_);
        reportedChanged_.wait(
            lock, [&] { return failure_ || next_ >= count_ || next_ < reported_ + window_; });
        return failure_ || next_ >= count_ || (stop_ && *stop_) ? count_ : next_++;
    }

    void Finish(std::uint64_t index, Result result) {
        std::lock_guard lock(mutex_);
        finished_.emplace(index, std::move(result));
        // Items before a failure are still reported, as they would be on one thread.
        while ((!failure_ || reported_ < failureIndex_) && !finished_.empty() &&
               finished_.begin()->first == reported_) {
            try {
                report_(finished_.begin()->second);
            } catch (...) {
                Fail(reported_, std::current_exception());
                return;
            }
            finished_.erase(finished_.begin());
            ++reported_;
        }
        reportedChanged_.notify_all();
    }

    void Fail(std::uint64_t index, std::exception_ptr failure) {
        if (!failure_ || index < failureIndex_) {
            failure_ = failure;
            failureIndex_ = index;
        }
        reportedChanged_.notify_all();
    }

    const std::uint64_t count_;
    const std::uint64_t window_;
    const std::function<void(Result&)> report_;
    const std::atomic<bool>* const stop_;
    std::mutex mutex_;
    std::condition_variable reportedChanged_;
    std::uint64_t next_ = 0;
    std::uint64_t reported_ = 0;
    std::map<std::uint64_t, Result> finished_;
    std::exception_ptr failure_;
    std::uint64_t failureIndex_ = 0;
};

}  // namespace detail

template <typename Result, typename NewWork>
void RunInOrder(std::uint64_t count, int jobs, NewWork newWork, std::function<void(Result&)> report,
                const SeriesControl& control) {
    // Room for each thread to run a good way ahead of the slowest.
    constexpr std::uint64_t WindowPerJob = 64;
    detail::OrderedSeries<Result> series(count, WindowPerJob * static_cast<std::uint64_t>(jobs),
                                         std::move(report), control.stop);
    {
        std::vector<std::jthread> helpers;
        try {
            while (static_cast<int>(helpers.size()) < jobs - 1) {
                helpers.emplace_back([&] { series.Run(newWork()); });
            }
        } catch (const std::system_error& error) {
            if (control.threadsShort) {
                control.threadsShort(static_cast<int>(helpers.size()) + 1, error);
            }
        }
        series.Run(newWork());
    }
    series.RaiseFailure();
}

}  // namespace uflgen
