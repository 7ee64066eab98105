#pragma once

// uflgen-cli evaluate CODES|FILES... --open 6,10,11 [--json]: the cost of one set of open
// facilities on each instance, for checking a heuristic's answer.

#include <CLI/CLI.hpp>

namespace uflgen {

void AddEvaluateCommand(CLI::App& app);

}  // namespace uflgen
