// uflgen-cli: benchmark instances by the series, in the formats solvers read. Each command lives
// in its own file and is registered here; errors are turned into exit codes here alone.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include <uflgen/generation/escaped_text.h>
#include <uflgen/generation/family_error.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/standard_streams.h>
#include <uflgen/series/series_error.h>

#include "evaluate_command.h"
#include "families_command.h"
#include "generate_command.h"
#include "help_formatter.h"
#include "interrupt_signals.h"
#include "program_name.h"
#include "show_command.h"
#include "solve_command.h"
#include "standard_output.h"
#include "stats_command.h"
#include "uflgen_version.h"
#include "usage_error.h"

namespace {

constexpr int ExitFailure = 1;  // the input was good, but the work failed part-way
constexpr int ExitUsage = 2;    // the input was bad; nothing was written

// Messages quote what the user typed; its control characters are shown escaped, never sent to
// the terminal.
std::string MessageOf(const std::exception& error) {
    return std::string(uflgen::ProgramName) + ": " + uflgen::EscapedText(error.what());
}

int Report(const std::exception& error, int exitCode) {
    std::cerr << MessageOf(error) << '\n';
    return exitCode;
}

// Help and the version go to standard output, where they can fail like a command's data.
int ReportParseResult(const CLI::App& app, const CLI::ParseError& error) {
    std::ostringstream out;
    const int exitCode = app.exit(error, out, std::cerr);
    try {
        uflgen::WriteStandardOutput(out.str());
        uflgen::FlushStandardOutput();
    } catch (const std::system_error& failure) {
        return Report(failure, ExitFailure);
    }
    return exitCode == 0 ? 0 : ExitUsage;
}

// CLI11 has no error of its own for an unknown command: it would answer a mistyped one with the
// words it did not expect, in reverse order. The first word that is no option is the command,
// and it is named here. An unknown option in its place (--versio, -v) would be answered with "A
// subcommand is required", which hides the typo, so it is named as an unknown option is after
// a command.
void CheckCommandWord(const CLI::App& app, int argc, char** argv) {
    if (argc < 2) {
        return;
    }
    if (argv[1][0] == '-') {
        if (app.get_option_no_throw(argv[1]) == nullptr) {
            throw CLI::ExtrasError({argv[1]});
        }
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
        "their codes and families, in the formats solvers read.",
        std::string(uflgen::ProgramName));
    app.formatter(std::make_shared<uflgen::HelpFormatter>());
    app.set_version_flag("--version", std::string(uflgen::ProgramName) + " " + uflgen::Version);
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return MessageOf(error) + "\nRun with --help for more information.\n";
    });

    app.require_subcommand(1);
    uflgen::AddGenerateCommand(app);
    uflgen::AddShowCommand(app);
    uflgen::AddStatsCommand(app);
    uflgen::AddSolveCommand(app);
    uflgen::AddEvaluateCommand(app);
    uflgen::AddFamiliesCommand(app);

    try {
        CheckCommandWord(app, argc, argv);
        app.parse(argc, argv);
    } catch (const uflgen::Interrupted& interrupted) {
        return interrupted.exitCode();
    } catch (const CLI::ParseError& error) {
        return ReportParseResult(app, error);
    } catch (const uflgen::EConvertError& error) {
        return Report(error, ExitUsage);
    } catch (const uflgen::EFamilyError& error) {
        return Report(error, ExitUsage);
    } catch (const uflgen::UsageError& error) {
        return Report(error, ExitUsage);
    } catch (const uflgen::SeriesError& error) {
        return Report(error, ExitUsage);
    } catch (const std::exception& error) {
        return Report(error, ExitFailure);
    }
    return 0;
}
