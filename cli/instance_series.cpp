/*
 * Writes a series of files through RunInOrder and reports on it as it goes. Worker threads
 * generate and write the files, each with its own scratch; their results come back as SeriesFile
 * in index order, where they feed the infeasible tally and the progress bar. A signal only sets
 * the flag that RunInOrder polls, and becomes an Interrupted once the threads have stopped.
 */
#include "instance_series.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <uflgen/series/infeasible_instances.h>
#include <uflgen/series/message_names.h>

#include "interrupt_signals.h"
#include "ordered_series.h"
#include "program_name.h"
#include "progress_bar.h"

namespace uflgen {

namespace {

// A file of the series, written or left out.
struct SeriesFile {
    InstanceName name;
    // Carried back from WriteSeriesFile so that the tally is touched only when results are
    // reported, not by the workers.
    std::vector<int> unservedClients;
};

}  // namespace

void WriteSeries(const NameList& names, const OutputFolder& folder, InstanceFormat format,
                 int jobs, InfeasibleFiles infeasibleFiles) {
    ProgressBar progress(names.size());
    const auto warn = [&progress](const std::string& message) {
        progress.PrintLine(std::string(ProgramName) + ": warning: " + message);
    };
    const auto newWork = [&] {
        // RunInOrder calls newWork on the thread that will use it, so no two threads share a
        // scratch.
        return [&, scratch = std::make_unique<SeriesScratch>()](std::uint64_t index) mutable {
            const FamilyParameters& family = names.family(index);
            const InstanceCode code = names.code(index);
            try {
                return SeriesFile{NameOfInstance(family, code),
                                  WriteSeriesFile(folder, family, code, format, *scratch,
                                                  infeasibleFiles)};
            } catch (const std::exception& error) {
                // Rethrown with the instance's name, because the failure surfaces only after all
                // threads have stopped, when the index is no longer known.
                throw std::runtime_error(NameText(NameOfInstance(family, code)) + ": " +
                                         error.what());
            }
        };
    };
    const InterruptSignals interrupts;
    const SeriesControl control{
        .stop = &interrupts.flag(),
        .threadsShort =
            [&](int started, const std::system_error& error) {
                // The count started includes the calling thread: with 8 jobs and 5 helpers running
                // it is 6, and the warning says 2 of the 8 are lacking.
                warn("cannot start " + std::to_string(jobs - started) + " of the " +
                     std::to_string(jobs) + " threads (" + error.code().message() +
                     "); writing on " + std::to_string(started));
            },
    };
    InfeasibleInstances infeasible;
    const auto warnInfeasible = [&] {
        const bool leftOut = infeasibleFiles == InfeasibleFiles::LeftOut;
        if (const auto warning = infeasible.Warning(names.size(), leftOut ? "file" : "")) {
            warn(*warning);
        }
    };
    try {
        RunInOrder<SeriesFile>(
            names.size(), jobs, newWork,
            [&](SeriesFile& file) {
                // RunInOrder reports one result at a time under its lock, so the tally and the bar
                // need none here.
                infeasible.Note(file.name, file.unservedClients);
                progress.Advance();
            },
            control);
    } catch (...) {
        warnInfeasible();
        throw;
    }
    warnInfeasible();
    // A stop by signal makes RunInOrder return normally, so it has to be asked for here. A failure
    // has already been rethrown above and takes precedence.
    if (const int signal = interrupts.caught()) {
        throw Interrupted(signal);
    }
}

}  // namespace uflgen
