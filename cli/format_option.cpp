#include "format_option.h"

#include <string>
#include <vector>

namespace uflgen {

void AddFormatOption(CLI::App& command, InstanceFormat& format) {
    std::vector<std::string> names;
    for (InstanceFormat each : AllInstanceFormats) {
        names.emplace_back(FormatName(each));
    }
    command
        .add_option_function<std::string>(
            "-f,--format", [&format](const std::string& name) { format = *FormatFromName(name); },
            "File format: native (the window's file), orlib, lp or mps")
        ->check(CLI::IsMember(names))
        ->default_str(std::string(FormatName(format)));
}

}  // namespace uflgen
