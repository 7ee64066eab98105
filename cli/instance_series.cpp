#include "instance_series.h"

#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <uflgen/formats/instance_stats.h>

#include "interrupt_signals.h"
#include "ordered_series.h"
#include "program_name.h"
#include "progress_bar.h"
#include "report_text.h"

namespace uflgen {

namespace {

std::optional<std::string> InfeasibilityWarning(InstanceCode code, const CostMatrix& matrix) {
    const std::vector<int> clients = UnservedClients(matrix);
    if (clients.empty()) {
        return std::nullopt;
    }
    return CodeName(code) + ": " + ServedByNoFacilityText(clients) + "; the instance is infeasible";
}

}  // namespace

std::string InstanceFileName(InstanceCode code, InstanceFormat format) {
    return std::to_string(code) + std::string(FileExtension(format));
}

void WriteSeries(const CodeList& codes, const OutputFolder& folder, InstanceFormat format,
                 int jobs) {
    ProgressBar progress(codes.size());
    const auto warn = [&progress](const std::string& message) {
        progress.PrintLine(std::string(ProgramName) + ": warning: " + message);
    };
    const auto newWork = [&] {
        return [&, source = RandomSource(), matrix = CostMatrix()](std::uint64_t index) mutable {
            const InstanceCode code = codes[index];
            GenerateCostMatrix(code, matrix, source);
            try {
                folder.WriteFile(InstanceFileName(code, format), InstanceText(format, matrix));
            } catch (const std::exception& error) {
                throw std::runtime_error(CodeName(code) + ": " + error.what());
            }
            return InfeasibilityWarning(code, matrix);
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
        codes.size(), jobs, newWork,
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
