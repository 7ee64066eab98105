#pragma once

// The --format option of the commands that write instances.

#include <CLI/CLI.hpp>

#include <uflgen/formats/instance_format.h>

namespace uflgen {

// Sets format from the option's value; CLI11 refuses any other name than those of the formats.
void AddFormatOption(CLI::App& command, InstanceFormat& format);

}  // namespace uflgen
