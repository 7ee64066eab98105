#include "read_options.h"

#include <string>

namespace uflgen {

void AddReadOptions(CLI::App& command, ReadOptions& options) {
    command
        .add_option_function<std::string>(
            "--input-format",
            [&options](const std::string& name) { options.format = InputFormatFromName(name); },
            "Layout of the instance files: native or orlib; by default an orlib file is told "
            "by its first line, two whole numbers")
        ->check(CLI::IsMember({"native", "orlib"}));
    command.add_option_function<std::string>(
        "--fixed-cost", [&options](const std::string& cost) { options.fixedCost = cost; },
        "Opening cost of every facility of a native instance file, a decimal (default 3000)");
}

}  // namespace uflgen
