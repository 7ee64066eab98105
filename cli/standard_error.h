#pragma once

// Standard error as the progress displays use it: a line redrawn in place, only where a person
// watches it.

#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace uflgen {

// Moves to the start of the line and erases it.
inline constexpr std::string_view ClearLine = "\r\033[K";

inline bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

inline void PutError(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace uflgen
