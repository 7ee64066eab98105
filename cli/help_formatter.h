#pragma once

// The help of every command as CLI11 lays it out, but for one thing: an option's description
// starts at least two spaces after the option, so that the two never read as one. CLI11 puts a
// description on the next line only for an option as wide as the column, and so leaves a single
// space after one a character narrower ("--resume FILE Needs: --json Append...").

#include <CLI/CLI.hpp>

#include <string>

namespace uflgen {

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool isPositional) const override;
};

}  // namespace uflgen
