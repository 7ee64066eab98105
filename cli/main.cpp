// uflgen-cli: benchmark instances by the series, in the formats solvers read. Each command lives
// in its own file and is registered here; errors are turned into exit codes here alone.

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/standard_streams.h>

#include "evaluate_command.h"
#include "generate_command.h"
#include "interrupt_signals.h"
#include "program_name.h"
#include "show_command.h"
#include "solve_command.h"
#include "stats_command.h"
#include "usage_error.h"

namespace {

constexpr int ExitFailure = 1;  // the input was good, but the work failed part-way
constexpr int ExitUsage = 2;    // the input was bad; nothing was written

int Report(const std::exception& error, int exitCode) {
    std::cerr << uflgen::ProgramName << ": " << error.what() << '\n';
    return exitCode;
}

// The parser would answer a mistyped command with the words it did not expect, in reverse order;
// the first word that is no option is the command, and it is named here.
void CheckCommandWord(const CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        return;
    }
    std::string commands;
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->check_name(argv[1])) {
            return;
        }
        commands += (commands.empty() ? "" : ", ") + command->get_name();
    }
    throw uflgen::UsageError("'" + std::string(argv[1]) + "' is not a command; the commands are " +
                             commands);
}

}  // namespace

int main(int argc, char** argv) {
    if (!uflgen::OpenClosedStandardStreams()) {
        return ExitFailure;
    }
    CLI::App app(
        "Benchmark instances of the uncapacitated facility location problem, named by "
        "their codes, in the formats solvers read.",
        std::string(uflgen::ProgramName));
    app.set_version_flag("--version", std::string(uflgen::ProgramName) + " " UFLGEN_VERSION);
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string(uflgen::ProgramName) + ": " + error.what() +
               "\nRun with --help for more information.\n";
    });

    uflgen::AddGenerateCommand(app);
    uflgen::AddShowCommand(app);
    uflgen::AddStatsCommand(app);
    uflgen::AddSolveCommand(app);
    uflgen::AddEvaluateCommand(app);

    try {
        CheckCommandWord(app, argc, argv);
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) {
            throw CLI::RequiredError("A subcommand");
        }
    } catch (const uflgen::Interrupted& interrupted) {
        return interrupted.exitCode();
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : ExitUsage;
    } catch (const uflgen::EConvertError& error) {
        return Report(error, ExitUsage);
    } catch (const uflgen::UsageError& error) {
        return Report(error, ExitUsage);
    } catch (const std::exception& error) {
        return Report(error, ExitFailure);
    }
    return 0;
}
