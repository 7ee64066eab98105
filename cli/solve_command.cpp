#include "solve_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <uflgen/solver/result_json.h>
#include <uflgen/solver/solver.h>

#include "code_list.h"
#include "codes_argument.h"
#include "report_text.h"
#include "resume_file.h"
#include "shard.h"
#include "solve_status_line.h"
#include "standard_output.h"

namespace uflgen {

namespace {

struct SolveCommandOptions {
    CodesArgument codes{"CODES", std::string(CodeItemsHelp)};
    ShardOption shard;
    double timeLimit = 0;  // seconds per instance; 0 for none
    bool json = false;
    int jobs = 1;
    std::filesystem::path resumeFile;  // empty for none
};

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// code 331: optimum 45126 proven, open 6 10 ... 99, bound 45126, 84320 nodes, 0.39 s
// code 331: best 45141 not proven (time limit), open ..., bound 43519, 1234 nodes, 1.00 s
// code 32: infeasible, no facility serves client 90
std::string SolveText(InstanceCode code, const solver::SolveResult& result) {
    std::string text = CodeName(code) + ": ";
    switch (result.status) {
        case solver::SolveStatus::Infeasible:
            return text + "infeasible, no facility serves client" +
                   (result.unservedClients.size() > 1 ? "s" : "") +
                   SpacedNumbers(result.unservedClients);
        case solver::SolveStatus::Optimal:
            text += "optimum " + std::to_string(*result.value) + " proven";
            break;
        case solver::SolveStatus::TimeLimit:
            text += "best " + (result.value ? std::to_string(*result.value) : "none") +
                    " not proven (time limit)";
            break;
    }
    return text + ", open" + SpacedNumbers(result.openFacilities) + ", bound " +
           std::to_string(result.lowerBound) + ", " + std::to_string(result.nodes) + " nodes, " +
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

void SolveCodes(const SolveCommandOptions& options) {
    const CodeList codes = options.shard.Apply(CodeList(options.codes.Texts()));
    std::optional<ResumeFile> records;
    if (!options.resumeFile.empty()) {
        records.emplace(options.resumeFile);
    }
    CostMatrix matrix;
    for (std::uint64_t index = 0; index < codes.size(); ++index) {
        const InstanceCode code = codes[index];
        if (records && records->Holds(code)) {
            continue;
        }
        GenerateCostMatrix(code, matrix);
        const solver::Problem problem(matrix);
        solver::SolveResult result;
        {
            SolveStatusLine statusLine(CodeName(code));
            solver::SolveOptions solveOptions;
            if (options.timeLimit > 0) {
                solveOptions.timeLimitSeconds = options.timeLimit;
            }
            solveOptions.threads = options.jobs;
            if (statusLine.visible()) {
                solveOptions.progress = [&](const solver::SolveProgress& progress) {
                    statusLine.Draw(progress);
                };
                solveOptions.progressIntervalSeconds = 0.25;
            }
            result = solver::Solve(problem, solveOptions);
        }
        if (records) {
            records->Append(code, solver::SolveResultJson(code, result, 0));
        } else {
            WriteStandardOutput((options.json ? solver::SolveResultJson(code, result, 0)
                                              : SolveText(code, result)) +
                                "\n");
        }
    }
    FlushStandardOutput();
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    auto options = std::make_shared<SolveCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "solve", "Prove the optimum of each instance: its value, open facilities and bound");
    options->codes.AddTo(*command);
    options->shard.AddTo(*command);
    command
        ->add_option("--time-limit", options->timeLimit,
                     "Seconds per instance; then the best value and bound found are printed, "
                     "marked as not proven")
        ->check(PositiveSeconds());
    CLI::Option* json =
        command->add_flag("--json", options->json, "One JSON object per line instead of text");
    command->add_option("-j,--jobs", options->jobs, "Threads that search each instance")
        ->check(CLI::Range(1, 1024))
        ->default_str("1");
    command
        ->add_option("--resume", options->resumeFile,
                     "Append the JSON lines to FILE instead of standard output, and skip the "
                     "codes already recorded there")
        ->type_name("FILE")
        ->needs(json);
    command->callback([options] { SolveCodes(*options); });
}

}  // namespace uflgen
