/*
 * Prices one set of open facilities on each instance named on the command line. AddEvaluateCommand
 * binds the options to a shared EvaluateOptions, which CLI11's callback hands to EvaluateItems
 * during the parse. That loads the items, parses the set once, evaluates it on one instance after
 * another and holds the finished lines in memory until the last is done. Errors leave as
 * exceptions, which main turns into exit codes.
 */
#include "evaluate_command.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <uflgen/solver/evaluation.h>
#include <uflgen/solver/result_json.h>

#include "codes_argument.h"
#include "facility_list.h"
#include "instance_items.h"
#include "read_options.h"
#include "record_output.h"
#include "report_text.h"
#include "usage_error.h"

namespace uflgen {

namespace {

struct EvaluateOptions {
    CodesArgument items{"CODES", std::string(InstanceItemsHelp)};
    ReadOptions read;
    std::vector<std::string> open;  // as typed, each checked by FacilityList
    bool json = false;
};

// code 331: cost 45126, open 6 10 11 35 45 54 62 66 70 80 85 91 94 97 99
// code 331: infeasible, no open facility serves clients 3 5, open 1 2
std::string EvaluationText(const InstanceName& name, const solver::Evaluation& evaluation,
                           int decimals) {
    // The presence of a value decides, not its size, so a cost of 0 still takes the cost branch.
    const std::string what = evaluation.value
                                 ? "cost " + DecimalText(*evaluation.value, decimals)
                                 : "infeasible, " + UnservedText(evaluation.unservedClients, true);
    return NameText(name) + ": " + what + ", open" + SpacedNumbers(evaluation.openFacilities);
}

void EvaluateItems(const EvaluateOptions& options) {
    RecordOutput output;
    const InstanceItems items(options.items.CheckedTexts(), options.read);
    const std::vector<int> open = FacilityNumbers(options.open);
    std::vector<std::string> lines;
    auto evaluate = [&](const InstanceName& name, const solver::Problem& problem, int decimals) {
        solver::Evaluation evaluation;
        try {
            evaluation = solver::Evaluate(problem, open);
        } catch (const std::invalid_argument& error) {
            // As a UsageError the refusal ends in exit code 2, and the name tells which instance
            // refused a set that others may have taken.
            throw UsageError(NameText(name) + ": " + error.what());
        }
        lines.push_back(options.json ? solver::EvaluationJson(name, evaluation, decimals)
                                     : EvaluationText(name, evaluation, decimals));
    };
    items.forEachInstance([&](const InstanceName& name, const Instance& instance) {
        // The Problem is a temporary that lives until evaluate returns; that is long enough, as
        // only text is kept in lines.
        evaluate(name, solver::Problem(instance), instance.decimals);
    });
    // Printed only once every instance took the set, so that a bad facility prints nothing.
    for (const std::string& line : lines) {
        output.Write(line + "\n");
    }
    output.Finish();
}

}  // namespace

void AddEvaluateCommand(CLI::App& app) {
    // CLI11 keeps references to these fields, and the callback's copy of the pointer keeps them
    // alive after this function returns.
    auto options = std::make_shared<EvaluateOptions>();
    CLI::App* command = app.add_subcommand(
        "evaluate",
        "Print the cost of a set of open facilities on each instance: their fixed costs plus "
        "each client's cheapest open facility, or the clients it leaves unserved");
    options->items.AddTo(*command);
    AddReadOptions(*command, options->read);
    // Each text passes FacilityList before the callback runs, which FacilityNumbers relies on.
    command
        ->add_option("--open", options->open,
                     "The open facilities, numbered from 1 and separated by commas or spaces: "
                     "6,10,11 or \"6 10 11\"")
        ->check(FacilityList())
        ->type_name("INT")
        ->required();
    command->add_flag("--json", options->json,
                      "One JSON object per line, with each client's facility");
    command->callback([options] { EvaluateItems(*options); });
}

}  // namespace uflgen
