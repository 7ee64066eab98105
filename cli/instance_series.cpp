#include "instance_series.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <uflgen/formats/instance_stats.h>

#include "interrupt_signals.h"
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
    std::string list;
    for (int client : clients) {
        list += (list.empty() ? "" : ", ") + std::to_string(client);
    }
    return CodeName(code) + ": " + (clients.size() == 1 ? "client " : "clients ") + list +
           (clients.size() == 1 ? " is" : " are") +
           " served by no facility; the instance is infeasible";
}

// The shared state of the threads of one series. Each thread takes the next index until the
// codes run out or one of them has failed.
class Series {
public:
    Series(const CodeList& codes, const OutputFolder& folder, InstanceFormat format)
        : codes_(codes), folder_(folder), format_(format), progress_(codes.size()) {}

    void Work() {
        RandomSource source;
        CostMatrix matrix;
        for (std::uint64_t index;
             !failed_ && !interrupts_.caught() && (index = next_++) < codes_.size();) {
            const InstanceCode code = codes_[index];
            GenerateCostMatrix(code, matrix, source);
            // Nothing may escape a worker thread: it would end the process.
            try {
                folder_.WriteFile(InstanceFileName(code, format_), InstanceText(format_, matrix));
                if (auto warning = InfeasibilityWarning(code, matrix)) {
                    Warn(*warning);
                }
                progress_.Advance();
            } catch (const std::exception& error) {
                Fail(CodeName(code) + ": " + error.what());
                return;
            }
        }
    }

    void Warn(const std::string& message) {
        progress_.PrintLine(std::string(ProgramName) + ": warning: " + message);
    }

    void RaiseFailure() const {
        if (failed_) {
            throw std::runtime_error(failure_);
        }
        if (const int signal = interrupts_.caught()) {
            throw Interrupted(signal);
        }
    }

private:
    void Fail(const std::string& message) {
        std::lock_guard lock(failureMutex_);
        if (!failed_.exchange(true)) {
            failure_ = message;
        }
    }

    const CodeList& codes_;
    const OutputFolder& folder_;
    const InstanceFormat format_;
    ProgressBar progress_;
    InterruptSignals interrupts_;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex failureMutex_;
    std::string failure_;
};

}  // namespace

std::string InstanceFileName(InstanceCode code, InstanceFormat format) {
    return std::to_string(code) + std::string(FileExtension(format));
}

void WriteSeries(const CodeList& codes, const OutputFolder& folder, InstanceFormat format,
                 int jobs) {
    Series series(codes, folder, format);
    {
        // The calling thread works as well, so a thread that cannot start (a process limit, too
        // little memory for its stack) slows the series down but does not stop it.
        std::vector<std::jthread> helpers;
        try {
            while (static_cast<int>(helpers.size()) < jobs - 1) {
                helpers.emplace_back([&series] { series.Work(); });
            }
        } catch (const std::system_error& error) {
            const int started = static_cast<int>(helpers.size()) + 1;
            series.Warn("cannot start " + std::to_string(jobs - started) + " of the " +
                        std::to_string(jobs) + " threads (" + error.code().message() +
                        "); writing on " + std::to_string(started));
        }
        series.Work();
    }
    series.RaiseFailure();
}

}  // namespace uflgen
