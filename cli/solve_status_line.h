#pragma once

// The state of a running solve on one line of standard error, redrawn in place, and only when
// standard error is a terminal; erased again when the solve ends.

#include <string>

#include <uflgen/solver/solver.h>

namespace uflgen {

class SolveStatusLine {
public:
    explicit SolveStatusLine(std::string label);
    ~SolveStatusLine();

    SolveStatusLine(const SolveStatusLine&) = delete;
    SolveStatusLine& operator=(const SolveStatusLine&) = delete;

    bool visible() const { return visible_; }
    void Draw(const solver::SolveProgress& progress);

private:
    const std::string label_;
    const bool visible_;
    bool drawn_ = false;
};

}  // namespace uflgen
