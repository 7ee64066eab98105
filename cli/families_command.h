#pragma once

// families: the families of instances, each with its keys, their values and defaults.

#include <CLI/CLI.hpp>

namespace uflgen {

void AddFamiliesCommand(CLI::App& app);

}  // namespace uflgen
