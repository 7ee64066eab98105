#include "instance_series.h"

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
    InstanceCode code;
    std::vector<int> unservedClients;
};

}  // namespace

void WriteSeries(const CodeList& codes, const OutputFolder& folder, InstanceFormat format, int jobs,
                 InfeasibleFiles infeasibleFiles) {
    ProgressBar progress(codes.size());
    const auto warn = [&progress](const std::string& message) {
        progress.PrintLine(std::string(ProgramName) + ": warning: " + message);
    };
    const auto newWork = [&] {
        return [&, source = RandomSource(), matrix = CostMatrix()](std::uint64_t index) mutable {
            const InstanceCode code = codes[index];
            try {
                return SeriesFile{
                    code, WriteSeriesFile(folder, code, format, matrix, source, infeasibleFiles)};
            } catch (const std::exception& error) {
                throw std::runtime_error(CodeName(code) + ": " + error.what());
            }
        };
    };
    const InterruptSignals interrupts;
    const SeriesControl control{
        .stop = &interrupts.flag(),
        .threadsShort =
            [&](int started, const std::system_error& error) {
                warn("cannot start " + std::to_string(jobs - started) + " of the " +
                     std::to_string(jobs) + " threads (" + error.code().message() +
                     "); writing on " + std::to_string(started));
            },
    };
    InfeasibleInstances infeasible;
    const auto warnInfeasible = [&] {
        const bool leftOut = infeasibleFiles == InfeasibleFiles::LeftOut;
        if (const auto warning = infeasible.Warning(codes.size(), leftOut ? "file" : "")) {
            warn(*warning);
        }
    };
    try {
        RunInOrder<SeriesFile>(
            codes.size(), jobs, newWork,
            [&](SeriesFile& file) {
                infeasible.Note(file.code, file.unservedClients);
                progress.Advance();
            },
            control);
    } catch (...) {
        warnInfeasible();
        throw;
    }
    warnInfeasible();
    if (const int signal = interrupts.caught()) {
        throw Interrupted(signal);
    }
}

}  // namespace uflgen
