#include "instance_series.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <uflgen/series/message_names.h>
#include <uflgen/series/series_file.h>

#include "interrupt_signals.h"
#include "ordered_series.h"
#include "program_name.h"
#include "progress_bar.h"

namespace uflgen {

void WriteSeries(const NameList& names, const OutputFolder& folder, InstanceFormat format,
                 int jobs) {
    ProgressBar progress(names.size());
    const auto warn = [&progress](const std::string& message) {
        progress.PrintLine(std::string(ProgramName) + ": warning: " + message);
    };
    const auto newWork = [&] {
        return [&, scratch = std::make_unique<SeriesScratch>()](std::uint64_t index) mutable {
            const FamilySpec& family = names.family(index);
            const InstanceCode code = names.code(index);
            try {
                return WriteSeriesFile(folder, family, code, format, *scratch);
            } catch (const std::exception& error) {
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
                warn("cannot start " + std::to_string(jobs - started) + " of the " +
                     std::to_string(jobs) + " threads (" + error.code().message() +
                     "); writing on " + std::to_string(started));
            },
    };
    RunInOrder<std::optional<std::string>>(
        names.size(), jobs, newWork,
        [&](std::optional<std::string>& warning) {
            if (warning) {
                warn(*warning);
            }
            progress.Advance();
        },
        control);
    if (const int signal = interrupts.caught()) {
        throw Interrupted(signal);
    }
}

}  // namespace uflgen
