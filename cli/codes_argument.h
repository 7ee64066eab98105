#pragma once

// The positional codes of a command. The command-line parser takes a word that begins with a
// dash for an option, and so would refuse "-$10" or "--5" with a message of its own. Words whose
// dashes are not followed by a letter can be no option: they are taken back as codes, so that a
// bad one gets the window's message like any other.

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace uflgen {

inline constexpr std::string_view CodeItemsHelp =
    "Codes as the window takes them (331, -1, $14B, 0x14b), ranges A..B, or names "
    "FAMILY[,KEY=VALUE...]:CODES of a family's instances (uniform,n=50:1..5; see families)";
inline constexpr std::string_view InstanceItemsHelp =
    "Codes as the window takes them (331, -1, $14B, 0x14b), ranges A..B, names "
    "FAMILY[,KEY=VALUE...]:CODES (uniform,n=50:1..5; see families), or instance files (native, "
    "OR-Library or table; a word that is a code or shaped like a name is one, so name a file 331 "
    "as ./331)";

class CodesArgument {
public:
    CodesArgument(std::string name, std::string help);

    void AddTo(CLI::App& command);

    // Checks the words and returns them as given, those taken back included. Called from the
    // command's callback; raises the parser's own errors for a missing code or an unknown option.
    std::vector<std::string> CheckedTexts() const;

private:
    std::string name_;
    std::string help_;
    CLI::App* command_ = nullptr;
    std::vector<std::string> positional_;
};

}  // namespace uflgen
