/*
 * Adds the options that say how instance files are read to a command. Their callbacks write into
 * the caller's ReadOptions while CLI11 parses, so that object must outlive the parse.
 */
#include "read_options.h"

#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>

#include "program_name.h"
#include "standard_error.h"

namespace uflgen {

void AddReadOptions(CLI::App& command, ReadOptions& options) {
    // The same formats joined in two ways: with commas for the validator's description, with "or"
    // for the help sentence.
    std::string names;
    std::string listed;
    for (InputFormat format : AllInputFormats) {
        names += (names.empty() ? "" : ",") + std::string(InputFormatName(format));
        listed += (listed.empty() ? "" : " or ") + std::string(InputFormatName(format));
    }
    // ParseInputFormat's message says of lp and mps that they are written, not read.
    const CLI::Validator readFormat(
        [](const std::string& name) {
            // CLI11 takes an empty string as acceptance and any other as the error to show, so the
            // exception becomes its text.
            try {
                ParseInputFormat(name);
                return std::string();
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
        },
        "{" + names + "}");
    command
        .add_option_function<std::string>(
            "--input-format",
            [&options](const std::string& name) { options.format = ParseInputFormat(name); },
            "Layout of the instance files: " + listed +
                "; by default told by the first line (FILE: for table, two whole numbers for "
                "orlib)")
        ->check(readFormat);
    // The cost is passed on as text, unchecked here; FixedOpeningCost only fills in the help.
    command.add_option_function<std::string>(
        "--fixed-cost", [&options](const std::string& cost) { options.fixedCost = cost; },
        "Opening cost of every facility of a native instance file that states none, a decimal "
        "(default " +
            std::to_string(FixedOpeningCost) + ")");
    // Set at once rather than by a callback, so warnings are printed even when neither option is
    // given.
    options.warn = [](const std::string& message) {
        PutError(std::string(ProgramName) + ": warning: " + message + "\n");
    };
}

}  // namespace uflgen
