#include "record_output.h"

#include <algorithm>

#include "standard_output.h"

namespace uflgen {

namespace {

// The most written between two looks at the signals, unless one line is longer: a long text
// stops soon after a signal, and a look costs nothing beside a write of this size.
constexpr std::size_t PartSize = 1 << 16;

// The length of the first part of the lines: whole lines, at most PartSize unless the first
// line alone is longer.
std::size_t FirstPart(std::string_view lines) {
    if (lines.size() <= PartSize) {
        return lines.size();
    }
    const std::size_t lastEnd = lines.rfind('\n', PartSize - 1);
    const std::size_t end = lastEnd != std::string_view::npos ? lastEnd : lines.find('\n');
    return std::min(end, lines.size() - 1) + 1;
}

}  // namespace

void RecordOutput::Write(std::string_view lines) {
    while (!lines.empty()) {
        StopIfSignalled();
        const std::size_t part = FirstPart(lines);
        WriteStandardOutput(lines.substr(0, part));
        lines.remove_prefix(part);
    }
}

void RecordOutput::Finish() {
    FlushStandardOutput();
    StopIfSignalled();
}

void RecordSink::Take(std::string_view bytes) {
    const std::size_t lastEnd = bytes.rfind('\n');
    if (lastEnd == std::string_view::npos) {
        partLine_ += bytes;
        return;
    }
    partLine_ += bytes.substr(0, lastEnd + 1);
    output_.Write(partLine_);
    partLine_.assign(bytes.substr(lastEnd + 1));
}

void RecordSink::Finish() {
    Drain();
    output_.Write(partLine_);
    partLine_.clear();
}

void RecordOutput::StopIfSignalled() {
    if (const int signal = signals_.caught()) {
        FlushStandardOutput();
        throw Interrupted(signal);
    }
}

}  // namespace uflgen
