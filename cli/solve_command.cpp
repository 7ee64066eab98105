#include "solve_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <uflgen/solver/solver.h>

#include "code_list.h"
#include "codes_argument.h"
#include "report_text.h"
#include "solve_status_line.h"
#include "standard_output.h"
#include "whole_number.h"

namespace uflgen {

namespace {

struct SolveCommandOptions {
    CodesArgument codes{"CODES", std::string(CodeItemsHelp)};
    double timeLimit = 0;  // seconds per instance; 0 for none
    bool json = false;
    int jobs = 1;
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

std::string StatusName(solver::SolveStatus status) {
    switch (status) {
        case solver::SolveStatus::Optimal:
            return "optimal";
        case solver::SolveStatus::Infeasible:
            return "infeasible";
        case solver::SolveStatus::TimeLimit:
            return "time_limit";
    }
    return "";
}

std::string SolveJson(InstanceCode code, const solver::SolveResult& result) {
    const nlohmann::ordered_json json = {
        {"code", code},
        {"status", StatusName(result.status)},
        {"value", result.value ? nlohmann::ordered_json(*result.value) : nullptr},
        {"lower_bound", result.status == solver::SolveStatus::Infeasible
                            ? nullptr
                            : nlohmann::ordered_json(result.lowerBound)},
        {"open_facilities", result.openFacilities},
        {"unserved_clients", result.unservedClients},
        {"nodes", result.nodes},
        {"seconds", std::round(result.seconds * 1000) / 1000},
    };
    return json.dump();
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
    const CodeList codes(options.codes.Texts());
    CostMatrix matrix;
    for (std::uint64_t index = 0; index < codes.size(); ++index) {
        const InstanceCode code = codes[index];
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
        WriteStandardOutput((options.json ? SolveJson(code, result) : SolveText(code, result)) +
                            "\n");
    }
    FlushStandardOutput();
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    auto options = std::make_shared<SolveCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "solve", "Prove the optimum of each instance: its value, open facilities and bound");
    options->codes.AddTo(*command);
    command
        ->add_option("--time-limit", options->timeLimit,
                     "Seconds per instance; then the best value and bound found are printed, "
                     "marked as not proven")
        ->check(PositiveSeconds());
    command->add_flag("--json", options->json, "One JSON object per line instead of text");
    command->add_option("-j,--jobs", options->jobs, "Threads that search each instance")
        ->check(WholeNumber())
        ->check(CLI::Range(1, 1024))
        ->default_str("1");
    command->callback([options] { SolveCodes(*options); });
}

}  // namespace uflgen
