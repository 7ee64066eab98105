/*
 * Keeps the progress of one solve on a single line of standard error. Whether the stream is a
 * terminal is settled once, at construction; each Draw then erases the previous line and writes
 * the next without a newline, and the destructor erases the last one.
 */
#include "solve_status_line.h"

#include <cstdio>
#include <utility>

#include "report_text.h"
#include "standard_error.h"

namespace uflgen {

SolveStatusLine::SolveStatusLine(std::string label)
    : label_(std::move(label)), visible_(StandardErrorIsTerminal()) {}

SolveStatusLine::~SolveStatusLine() {
    // Without a drawn line there is nothing to erase, and a redirected stream gets no escape
    // codes.
    if (drawn_) {
        PutError(ClearLine);
    }
}

// code 331: 12345 nodes, best 45141, bound 43519, gap 3.73 %, 2.0 s
void SolveStatusLine::Draw(const solver::SolveProgress& progress) {
    if (!visible_) {
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", progress.seconds);
    std::string best = progress.incumbent ? std::to_string(*progress.incumbent) : "none";
    std::string gap;
    if (std::optional<double> percent =
            solver::GapPercent(progress.incumbent, progress.lowerBound)) {
        char text[32];
        std::snprintf(text, sizeof text, ", gap %.2f %%", *percent);
        gap = text;
    }
    PutError(std::string(ClearLine) + label_ + ": " + CountText(progress.nodes, "node", "nodes") +
             ", best " + best + ", bound " + std::to_string(progress.lowerBound) + gap + ", " +
             seconds);
    drawn_ = true;
}

}  // namespace uflgen
