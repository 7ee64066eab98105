#pragma once

// uflgen-cli generate CODES... [-o DIR] [--format F] [--jobs N]: one file per code into DIR.

#include <CLI/CLI.hpp>

namespace uflgen {

void AddGenerateCommand(CLI::App& app);

}  // namespace uflgen
