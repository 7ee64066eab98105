#pragma once

// --input-format and --fixed-cost: how the commands that take files read them.

#include <CLI/CLI.hpp>

#include <uflgen/formats/instance_reader.h>

namespace uflgen {

void AddReadOptions(CLI::App& command, ReadOptions& options);

}  // namespace uflgen
