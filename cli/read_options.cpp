#include "read_options.h"

#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen {

void AddReadOptions(CLI::App& command, ReadOptions& options) {
    std::vector<std::string> names;
    std::string listed;
    for (InputFormat format : AllInputFormats) {
        listed += (names.empty() ? "" : " or ") + std::string(InputFormatName(format));
        names.emplace_back(InputFormatName(format));
    }
    command
        .add_option_function<std::string>(
            "--input-format",
            [&options](const std::string& name) { options.format = InputFormatFromName(name); },
            "Layout of the instance files: " + listed +
                "; by default an orlib file is told by its first line, two whole numbers")
        ->check(CLI::IsMember(names));
    command.add_option_function<std::string>(
        "--fixed-cost", [&options](const std::string& cost) { options.fixedCost = cost; },
        "Opening cost of every facility of a native instance file, a decimal (default " +
            std::to_string(FixedOpeningCost) + ")");
}

}  // namespace uflgen
