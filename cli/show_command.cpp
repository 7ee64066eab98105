#include "show_command.h"

#include <memory>
#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>

#include "code_list.h"
#include "codes_argument.h"
#include "format_option.h"
#include "standard_output.h"
#include "usage_error.h"

namespace uflgen {

namespace {

struct ShowOptions {
    CodesArgument code{"CODE", "Code as the window takes it (331, -1, $14B)"};
    InstanceFormat format = InstanceFormat::Native;
};

// The one code of the command line; more codes, or a range of more than one, are refused by
// name, where the parser would only count them or the code syntax call a range no integer.
InstanceCode OneCode(const std::vector<std::string>& texts) {
    if (texts.size() > 1) {
        std::string words;
        for (const std::string& text : texts) {
            words += (words.empty() ? "" : " ") + text;
        }
        throw UsageError("show takes one code, not " + std::to_string(texts.size()) + ": " + words);
    }
    const CodeRange range = ParseCodeItem(texts.front());
    if (range.size() > 1) {
        throw UsageError("show takes one code, not the range '" + texts.front() + "'");
    }
    return range.first;
}

void Show(const ShowOptions& options) {
    CostMatrix matrix;
    GenerateCostMatrix(OneCode(options.code.CheckedTexts()), matrix);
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
