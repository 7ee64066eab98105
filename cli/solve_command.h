#pragma once

// uflgen-cli solve CODES... [--time-limit S] [--json] [--jobs N]: the proven optimum of each
// instance, or within a time limit the best value and bound found, a line per code.

#include <CLI/CLI.hpp>

namespace uflgen {

void AddSolveCommand(CLI::App& app);

}  // namespace uflgen
