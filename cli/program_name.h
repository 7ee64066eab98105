#pragma once

#include <string_view>

namespace uflgen {

// The tool's name, as it starts every message on standard error.
inline constexpr std::string_view ProgramName = "uflgen-cli";

}  // namespace uflgen
