/*
 * Paints a bar on one terminal line by returning to its start and overwriting it. Visibility is
 * settled at construction; a hidden bar still counts and still passes messages on.
 */
#include "progress_bar.h"

#include <cstdio>

#include "standard_error.h"

namespace uflgen {

namespace {

constexpr int Width = 40;

}  // namespace

ProgressBar::ProgressBar(std::uint64_t total)
    : total_(total), visible_(total >= MinimumCount && StandardErrorIsTerminal()) {
    if (visible_) {
        Draw();
    }
}

ProgressBar::~ProgressBar() {
    if (visible_) {
        PutError("\n");
    }
}

void ProgressBar::Advance() {
    std::lock_guard lock(mutex_);
    ++done_;
    // Testing visible_ first also keeps a total of 0 out of the division, since a visible bar has
    // at least MinimumCount.
    if (visible_ && static_cast<int>(done_ * 100 / total_) != drawnPercent_) {
        Draw();
    }
}

void ProgressBar::PrintLine(std::string_view message) {
    std::lock_guard lock(mutex_);
    if (visible_) {
        PutError(ClearLine);
    }
    PutError(std::string(message) + "\n");
    if (visible_) {
        Draw();
    }
}

// Redrawn at most once per percent, so that a fast series does not wait for the terminal.
void ProgressBar::Draw() {
    // Both divisions round down: 150 of 301 gives 49 percent, hence 19 '#' and 21 dots.
    drawnPercent_ = static_cast<int>(done_ * 100 / total_);
    const int filled = drawnPercent_ * Width / 100;
    char percent[64];
    std::snprintf(percent, sizeof percent, "] %3d%% %llu/%llu", drawnPercent_,
                  static_cast<unsigned long long>(done_), static_cast<unsigned long long>(total_));
    PutError("\r[" + std::string(filled, '#') + std::string(Width - filled, '.') + percent);
}

}  // namespace uflgen
