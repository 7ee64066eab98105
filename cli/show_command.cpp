#include "show_command.h"

#include <memory>
#include <string>

#include "format_option.h"
#include "generation/cost_matrix.h"
#include "standard_output.h"

namespace uflgen {

namespace {

struct ShowOptions {
    std::string code;
    InstanceFormat format = InstanceFormat::Native;
};

void Show(const ShowOptions& options) {
    CostMatrix matrix;
    GenerateCostMatrix(ParseInstanceCode(options.code), matrix);
    WriteStandardOutput(InstanceText(options.format, matrix));
    FlushStandardOutput();
}

}  // namespace

void AddShowCommand(CLI::App& app) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* command = app.add_subcommand("show", "Print the instance of one code");
    command->add_option("CODE", options->code, "Code as the window takes it (331, -1, $14B)")
        ->required();
    AddFormatOption(*command, options->format);
    command->callback([options] { Show(*options); });
}

}  // namespace uflgen
