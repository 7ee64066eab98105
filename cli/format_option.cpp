#include "format_option.h"

#include <string>
#include <utility>
#include <vector>

namespace uflgen {

namespace {

// "native (the window's file), orlib, lp or mps": the rows of the format table.
std::string FormatList() {
    std::string list;
    for (std::size_t index = 0; index < AllInstanceFormats.size(); ++index) {
        const InstanceFormat format = AllInstanceFormats[index];
        list += index == 0 ? "" : index + 1 == AllInstanceFormats.size() ? " or " : ", ";
        list += std::string(FormatName(format)) +
                (format == InstanceFormat::Native ? " (the window's file)" : "");
    }
    return list;
}

}  // namespace

// One table of the names serves the check, the conversion and the help. CLI11's
// CheckedTransformer alone would also take the formats' numbers ("--format 2") and show them in
// the help and its message, so the names are checked first, with IsMember's message.
void AddFormatOption(CLI::App& command, InstanceFormat& format) {
    std::vector<std::pair<std::string, InstanceFormat>> byName;
    for (InstanceFormat each : AllInstanceFormats) {
        byName.emplace_back(FormatName(each), each);
    }
    command.add_option("-f,--format", format, "File format: " + FormatList())
        ->transform(CLI::CheckedTransformer(byName).description(""))
        ->transform(CLI::IsMember(byName))
        ->type_name("TEXT")
        ->default_str(std::string(FormatName(format)));
}

}  // namespace uflgen
