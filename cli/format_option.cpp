#include "format_option.h"

#include <string>
#include <vector>

namespace uflgen {

// The names come from the format table and are taken in any case; the option gives the
// function the name as the table spells it.
void AddFormatOption(CLI::App& command, InstanceFormat& format) {
    std::vector<std::string> names;
    for (InstanceFormat each : AllInstanceFormats()) {
        names.emplace_back(FormatName(each));
    }
    command
        .add_option_function<std::string>(
            "-f,--format", [&format](const std::string& name) { format = *FormatFromName(name); },
            "File format: native (the window's file), orlib, lp or mps")
        ->check(CLI::IsMember(names, CLI::ignore_case))
        ->type_name("TEXT")
        ->default_str(std::string(FormatName(format)));
}

}  // namespace uflgen
