#include "solve_status_line.h"

#include <cstdio>
#include <utility>

#include "report_text.h"
#include "standard_error.h"

namespace uflgen {

SolveStatusLine::SolveStatusLine(std::string label)
    : label_(std::move(label)), visible_(StandardErrorIsTerminal()) {}

SolveStatusLine::~SolveStatusLine() {
    if (drawn_) {
        PutError(ClearLine);
    }
}

// code 331: 12345 nodes, best 45141, bound 43519, 2.0 s
void SolveStatusLine::Draw(const solver::SolveProgress& progress) {
    if (!visible_) {
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", progress.seconds);
    std::string best = progress.incumbent ? std::to_string(*progress.incumbent) : "none";
    PutError(std::string(ClearLine) + label_ + ": " + CountText(progress.nodes, "node", "nodes") +
             ", best " + best + ", bound " + std::to_string(progress.lowerBound) + ", " + seconds);
    drawn_ = true;
}

}  // namespace uflgen
