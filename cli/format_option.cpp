#include "format_option.h"

#include <span>
#include <string>
#include <vector>

namespace uflgen {

namespace {

// "native (the window's file), orlib, lp or mps": the rows of the format table.
std::string FormatList() {
    const std::span<const InstanceFormat> formats = AllInstanceFormats();
    std::string list;
    for (std::size_t index = 0; index < formats.size(); ++index) {
        list += index == 0 ? "" : index + 1 == formats.size() ? " or " : ", ";
        list += std::string(FormatName(formats[index])) +
                (formats[index] == InstanceFormat::Native ? " (the window's file)" : "");
    }
    return list;
}

}  // namespace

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
            "File format: " + FormatList())
        ->check(CLI::IsMember(names, CLI::ignore_case))
        ->type_name("TEXT")
        ->default_str(std::string(FormatName(format)));
}

}  // namespace uflgen
