#include "show_command.h"

#include <memory>
#include <string>

#include <uflgen/generation/cost_matrix.h>

#include "codes_argument.h"
#include "format_option.h"
#include "standard_output.h"

namespace uflgen {

namespace {

struct ShowOptions {
    CodesArgument code{"CODE", "Code as the window takes it (331, -1, $14B)", 1};
    InstanceFormat format = InstanceFormat::Native;
};

void Show(const ShowOptions& options) {
    CostMatrix matrix;
    GenerateCostMatrix(ParseInstanceCode(options.code.CheckedTexts().front()), matrix);
    WriteStandardOutput(InstanceText(options.format, matrix));
    FlushStandardOutput();
}

}  // namespace

void AddShowCommand(CLI::App& app) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* command = app.add_subcommand("show", "Print the instance of one code");
    options->code.AddTo(*command);
    AddFormatOption(*command, options->format);
    command->callback([options] { Show(*options); });
}

}  // namespace uflgen
