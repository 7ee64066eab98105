#include "show_command.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <uflgen/generation/cost_matrix.h>

#include "codes_argument.h"
#include "format_option.h"
#include "instance_items.h"
#include "read_options.h"
#include "standard_output.h"
#include "usage_error.h"

namespace uflgen {

namespace {

struct ShowOptions {
    CodesArgument item{"CODE", "Code as the window takes it (331, -1, $14B), or an instance file",
                       1};
    ReadOptions read;
    InstanceFormat format = InstanceFormat::Native;
};

void Show(const ShowOptions& options) {
    const InstanceItems items(options.item.CheckedTexts(), options.read,
                              InstanceItems::Ranges::Refused);
    std::string text;
    items.forEach(
        [&](InstanceCode code) {
            CostMatrix matrix;
            GenerateCostMatrix(code, matrix);
            text = InstanceText(options.format, matrix);
        },
        [&](const std::string& file, const Instance& instance) {
            try {
                text = InstanceText(options.format, instance);
            } catch (const std::invalid_argument& error) {
                throw UsageError(file + ": " + error.what());
            }
        });
    WriteStandardOutput(text);
    FlushStandardOutput();
}

}  // namespace

void AddShowCommand(CLI::App& app) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* command =
        app.add_subcommand("show", "Print the instance of one code, or convert an instance file");
    options->item.AddTo(*command);
    AddReadOptions(*command, options->read);
    AddFormatOption(*command, options->format);
    command->callback([options] { Show(*options); });
}

}  // namespace uflgen
