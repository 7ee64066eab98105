#pragma once

// A bar on standard error that follows a long series, drawn only where a person watches it: for
// a series of at least MinimumCount files, and only when standard error is a terminal. Lines
// printed through it appear above the bar. Every member is safe to call from several threads.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace uflgen {

class ProgressBar {
public:
    static constexpr std::uint64_t MinimumCount = 301;

    explicit ProgressBar(std::uint64_t total);
    // Ends the bar's line, so that what follows on standard error starts on a line of its own.
    ~ProgressBar();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Advance();
    // Prints the message and a line end on standard error.
    void PrintLine(std::string_view message);

private:
    void Draw();

    std::mutex mutex_;
    const std::uint64_t total_;
    const bool visible_;
    std::uint64_t done_ = 0;
    int drawnPercent_ = -1;
};

}  // namespace uflgen
