#pragma once

// uflgen-cli stats CODES... [--json]: a line of facts per instance on standard output.

#include <CLI/CLI.hpp>

namespace uflgen {

void AddStatsCommand(CLI::App& app);

}  // namespace uflgen
