#include "solve_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <uflgen/solver/result_json.h>
#include <uflgen/solver/solver.h>

#include "codes_argument.h"
#include "instance_items.h"
#include "interrupt_signals.h"
#include "jobs_option.h"
#include "read_options.h"
#include "report_text.h"
#include "solve_status_line.h"
#include "standard_output.h"

namespace uflgen {

namespace {

struct SolveCommandOptions {
    CodesArgument items{"CODES", std::string(InstanceItemsHelp)};
    ReadOptions read;
    double timeLimit = 0;  // seconds per instance; 0 for none
    bool json = false;
    int jobs = 1;  // set by the option, whose default is the CPUs available
};

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// code 331: optimum 45126 proven, open 6 10 ... 99, bound 45126, 84320 nodes, 0.39 s
// code 331: best 45141 not proven (time limit), open ..., bound 43519, 1234 nodes, 1.00 s
// code 32: infeasible, no facility serves client 90
// cap71.txt: optimum 932615.7500 proven, open 1 2 ... 16, bound 932615.7500, 5 nodes, 0.00 s
std::string SolveText(const std::string& name, const solver::SolveResult& result, int decimals) {
    auto value = [&](solver::Cost cost) { return DecimalText(cost, decimals); };
    std::string text = name + ": ";
    switch (result.status) {
        case solver::SolveStatus::Infeasible:
            return text + "infeasible, " + UnservedText(result.unservedClients);
        case solver::SolveStatus::Optimal:
            text += "optimum " + value(*result.value) + " proven";
            break;
        case solver::SolveStatus::TimeLimit:
        case solver::SolveStatus::Interrupted:
            text +=
                "best " + (result.value ? value(*result.value) : "none") + " not proven (" +
                (result.status == solver::SolveStatus::TimeLimit ? "time limit" : "interrupted") +
                ")";
            break;
    }
    return text + ", open" + SpacedNumbers(result.openFacilities) + ", bound " +
           value(result.lowerBound) + ", " + std::to_string(result.nodes) + " nodes, " +
           SecondsText(result.seconds);
}

// Accepts a positive, finite number of seconds in C syntax ("10", "0.5", "1e3").
CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& text) {
            double seconds = 0;
            const char* end = text.data() + text.size();
            auto [stop, error] = std::from_chars(text.data(), end, seconds);
            if (error != std::errc() || stop != end || !(seconds > 0) || !std::isfinite(seconds)) {
                return "'" + text + "' is not a positive number of seconds";
            }
            return std::string();
        },
        "SECONDS");
}

class Solving {
public:
    explicit Solving(const SolveCommandOptions& options) : options_(options) {}

    // Raises Interrupted once an interrupted solve has printed its line, so that no further
    // solve starts. A signal that comes after a solve has ended stops the next one at once, so
    // that the line of the instance in progress is always printed.
    void solve(const InstanceName& name, const solver::Problem& problem, int decimals) {
        const bool pending = signals_.caught() != 0;
        solver::SolveResult result;
        {
            SolveStatusLine statusLine(NameText(name));
            solver::SolveOptions solveOptions;
            if (options_.timeLimit > 0) {
                solveOptions.timeLimitSeconds = options_.timeLimit;
            }
            solveOptions.threads = options_.jobs;
            solveOptions.interrupt = &signals_.flag();
            if (statusLine.visible()) {
                solveOptions.progress = [&](const solver::SolveProgress& progress) {
                    statusLine.Draw(progress);
                };
                solveOptions.progressIntervalSeconds = 0.25;
            }
            result = solver::Solve(problem, solveOptions);
        }
        WriteStandardOutput((options_.json ? solver::SolveResultJson(name, result, decimals)
                                           : SolveText(NameText(name), result, decimals)) +
                            "\n");
        // Each line as soon as it is known: a solve may take long, and a reader of a pipe
        // should see the lines before it.
        FlushStandardOutput();
        if (pending || result.status == solver::SolveStatus::Interrupted) {
            throw Interrupted(signals_.caught());
        }
    }

    // After the last solve: a signal that came after it still ends the program as one.
    void finish() const {
        if (signals_.caught() != 0) {
            throw Interrupted(signals_.caught());
        }
    }

private:
    const SolveCommandOptions& options_;
    InterruptSignals signals_;
};

void SolveItems(const SolveCommandOptions& options) {
    const InstanceItems items(options.items.CheckedTexts(), options.read);
    Solving solving(options);
    CostMatrix matrix;
    items.forEach(
        [&](InstanceCode code) {
            GenerateCostMatrix(code, matrix);
            solving.solve(code, solver::Problem(matrix), 0);
        },
        [&](const std::string& file, const Instance& instance) {
            solving.solve(file, solver::Problem(instance), instance.decimals);
        });
    FlushStandardOutput();
    solving.finish();
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    auto options = std::make_shared<SolveCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "solve", "Prove the optimum of each instance: its value, open facilities and bound");
    options->items.AddTo(*command);
    AddReadOptions(*command, options->read);
    command
        ->add_option("--time-limit", options->timeLimit,
                     "Seconds per instance; then the best value and bound found are printed, "
                     "marked as not proven")
        ->check(PositiveSeconds());
    command->add_flag("--json", options->json, "One JSON object per line instead of text");
    AddJobsOption(*command, options->jobs, "Threads that search each instance");
    command->callback([options] { SolveItems(*options); });
}

}  // namespace uflgen
