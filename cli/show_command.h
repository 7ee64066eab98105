#pragma once

// uflgen-cli show CODE [--format F]: the instance of one code on standard output.

#include <CLI/CLI.hpp>

namespace uflgen {

void AddShowCommand(CLI::App& app);

}  // namespace uflgen
