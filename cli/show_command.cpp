#include "show_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/instance_word.h>
#include <uflgen/series/message_names.h>
#include <uflgen/series/name_list.h>

#include "codes_argument.h"
#include "format_option.h"
#include "instance_items.h"
#include "program_name.h"
#include "read_options.h"
#include "record_output.h"
#include "standard_error.h"
#include "usage_error.h"

namespace uflgen {

namespace {

struct ShowOptions {
    CodesArgument item{"CODE",
                       "Code as the window takes it (331, -1, $14B), a name of one instance "
                       "(uniform,n=50:1), or an instance file"};
    ReadOptions read;
    InstanceFormat format = InstanceFormat::Native;
};

// The one word of the command line. More words, or a range of codes, are refused by name, where
// the parser would only count them; a file whose name looks like a range is still a file.
std::vector<std::string> OneWord(const std::vector<std::string>& words) {
    if (words.size() > 1) {
        std::string list;
        for (const std::string& word : words) {
            list += (list.empty() ? "" : " ") + word;
        }
        throw UsageError("show takes one code, not " + std::to_string(words.size()) + ": " + list);
    }
    if (ClassifyInstanceWord(words.front()).kind == WordKind::Range) {
        throw UsageError("show takes one code, not the range '" + words.front() + "'");
    }
    return words;
}

// The text goes out as it is made: a family's instance is read in place and its text never held
// whole. An infeasible instance in a format that cannot say so is named in a warning after it.
void Show(const ShowOptions& options) {
    RecordOutput output;
    const InstanceItems items(OneWord(options.item.CheckedTexts()), options.read);
    RecordSink out(output);
    std::string warning;
    const auto warnOf = [&](const InstanceName& name, const std::optional<std::string>& words) {
        if (words) {
            warning =
                std::string(ProgramName) + ": warning: " + NameText(name) + ": " + *words + "\n";
        }
    };
    items.forEachItem(
        [&](const NameList& names) {
            const FamilyParameters& family = names.family(0);
            const InstanceName name = NameOfInstance(family, names.code(0));
            if (IsStandardDefaults(family)) {
                CostMatrix matrix;
                GenerateCostMatrix(names.code(0), matrix);
                out.Append(InstanceText(options.format, matrix));
                warnOf(name, UnmarkedInfeasibility(options.format, matrix));
            } else {
                const FamilyInstance instance = GenerateFamilyInstance(family, names.code(0));
                WriteInstanceText(options.format, instance, out);
                warnOf(name, UnmarkedInfeasibility(options.format, instance));
            }
        },
        [&](const std::string& file, const Instance& instance) {
            WriteInstanceText(options.format, instance, out);
            warnOf(file, UnmarkedInfeasibility(options.format, instance));
        });
    out.Finish();
    output.Finish();
    PutError(warning);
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
