#pragma once

// Standard output of a command that prints records, a line each (stats, show, evaluate). Ctrl-C,
// kill or a closed terminal would end the process where it stands, after stdio had handed over
// part of a line; while a RecordOutput lives, the first such signal is only noted (see
// InterruptSignals), the command stops at the end of a line, what it printed is handed over
// whole, and Interrupted is raised, so that the program exits with 128 + the signal.

#include <atomic>
#include <string>
#include <string_view>

#include <uflgen/formats/text_sink.h>

#include "interrupt_signals.h"

namespace uflgen {

class RecordOutput {
public:
    // Writes whole lines, each ending in '\n', a part at a time; raises Interrupted, with the
    // lines before it handed over, once a signal has come.
    void Write(std::string_view lines);
    // Hands over what is still buffered; raises Interrupted if a signal came.
    void Finish();

    // Set once a signal has come, for work that polls a stop flag, such as a series on threads.
    const std::atomic<bool>& stop() const { return signals_.flag(); }

private:
    void StopIfSignalled();

    InterruptSignals signals_;
};

// A RecordOutput as the sink of the writers of the formats, whose texts are lines each ending in
// '\n': each full buffer goes out up to its last line end, and the rest of its last line with the
// next. The text of an instance of any size goes out as it is made.
class RecordSink final : public TextSink {
public:
    explicit RecordSink(RecordOutput& output) : output_(output) {}

    // Hands over the rest, a last line without its line end included.
    void Finish();

private:
    void Take(std::string_view bytes) override;

    RecordOutput& output_;
    std::string partLine_;
};

}  // namespace uflgen
