#include "solve_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <uflgen/series/infeasible_instances.h>
#include <uflgen/series/option_checks.h>
#include <uflgen/solver/result_json.h>
#include <uflgen/solver/solver.h>

#include "codes_argument.h"
#include "instance_items.h"
#include "interrupt_signals.h"
#include "jobs_option.h"
#include "program_name.h"
#include "read_options.h"
#include "report_text.h"
#include "resume_file.h"
#include "shard.h"
#include "solve_status_line.h"
#include "standard_error.h"
#include "standard_output.h"

namespace uflgen {

namespace {

struct SolveCommandOptions {
    CodesArgument items{"CODES", std::string(InstanceItemsHelp)};
    ShardOption shard;
    ReadOptions read;
    double timeLimit = 0;  // seconds per instance; 0 for none
    bool json = false;
    int jobs = 1;                      // set by the option, whose default is the CPUs available
    std::filesystem::path resumeFile;  // empty for none
    bool skipInfeasible = false;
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
           value(result.lowerBound) + ", " + CountText(result.nodes, "node", "nodes") + ", " +
           SecondsText(result.seconds);
}

CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& text) {
            return ParsePositiveSeconds(text) ? std::string() : NotPositiveSecondsText(text);
        },
        "SECONDS");
}

class Solving {
public:
    // With records, the results go there, and the instances recorded are skipped.
    Solving(const SolveCommandOptions& options, ResumeFile* records)
        : options_(options), records_(records) {}

    // Raises Interrupted once an interrupted solve has printed its line, so that no further
    // solve starts. A signal that comes after a solve has ended stops the next one at once, so
    // that the line of the instance in progress is always printed.
    void solve(const InstanceName& name, const solver::Problem& problem, int decimals) {
        if (records_ && records_->Holds(name)) {
            return;  // solved by an earlier run
        }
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
        // A solve stopped by a signal is no record to resume from: its line is printed instead,
        // and a run again solves it.
        if (options_.skipInfeasible && result.status == solver::SolveStatus::Infeasible) {
            infeasible_.Note(name, result.unservedClients);
        } else if (records_ && result.status != solver::SolveStatus::Interrupted) {
            records_->Append(name, solver::SolveResultJson(name, result, decimals));
        } else {
            WriteStandardOutput((options_.json ? solver::SolveResultJson(name, result, decimals)
                                               : SolveText(NameText(name), result, decimals)) +
                                "\n");
            // Each line as soon as it is known: a solve may take long, and a reader of a pipe
            // should see the lines before it.
            FlushStandardOutput();
        }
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

    // The infeasible instances left out of a series of `size`, named once, however it ended.
    void warnLeftOut(std::uint64_t size) const {
        if (const auto warning = infeasible_.Warning(size, "line")) {
            PutError(std::string(ProgramName) + ": warning: " + *warning + "\n");
        }
    }

private:
    const SolveCommandOptions& options_;
    ResumeFile* records_;
    InterruptSignals signals_;
    InfeasibleInstances infeasible_;
};

void SolveItems(const SolveCommandOptions& options) {
    const InstanceItems items =
        options.shard.Apply(InstanceItems(options.items.CheckedTexts(), options.read));
    std::optional<ResumeFile> records;
    if (!options.resumeFile.empty()) {
        records.emplace(options.resumeFile);
    }
    Solving solving(options, records ? &*records : nullptr);
    try {
        items.forEachInstance([&](const InstanceName& name, const Instance& instance) {
            solving.solve(name, solver::Problem(instance), instance.decimals);
        });
    } catch (...) {
        solving.warnLeftOut(items.size());
        throw;
    }
    solving.warnLeftOut(items.size());
    FlushStandardOutput();
    solving.finish();
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    auto options = std::make_shared<SolveCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "solve", "Prove the optimum of each instance: its value, open facilities and bound");
    options->items.AddTo(*command);
    options->shard.AddTo(*command);
    AddReadOptions(*command, options->read);
    command
        ->add_option("--time-limit", options->timeLimit,
                     "Seconds per instance; then the best value and bound found are printed, "
                     "marked as not proven")
        ->check(PositiveSeconds());
    CLI::Option* json =
        command->add_flag("--json", options->json, "One JSON object per line instead of text");
    AddJobsOption(*command, options->jobs, "Threads that search each instance");
    command
        ->add_option("--resume", options->resumeFile,
                     "Append the JSON lines to FILE instead of standard output, and skip the "
                     "instances already recorded there")
        ->type_name("FILE")
        ->needs(json);
    command->add_flag("--skip-infeasible", options->skipInfeasible,
                      "Leave out the lines of infeasible instances, where some client is served "
                      "by no facility, and say which in one warning");
    command->callback([options] { SolveItems(*options); });
}

}  // namespace uflgen
