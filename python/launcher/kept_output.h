#pragma once

// What the launcher keeps of one output stream of a run: its first bytes, written to the log as
// they come, and its last bytes, held until the run ends. A stream longer than both together
// loses its middle, and the log says there how many bytes were cut, so that a command printing
// without end fills neither the memory nor the disk.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <uflgen/generation/file_descriptor.h>

namespace uflgen::launcher {

class KeptOutput {
public:
    // Takes over ``log``; keeps ``head`` bytes from the start and ``tail`` from the end.
    KeptOutput(int log, std::size_t head, std::size_t tail);

    // Adds bytes read from the stream.
    void Add(std::string_view bytes);

    // Writes the mark of the cut, when there is one, and the last bytes, and closes the log.
    void Finish();

    // The system's error number of the first write or close of the log that failed, else 0.
    // The run goes on without the log, whose reader must not take it for the output.
    int error() const { return error_; }

    // The bytes of the stream that the log does not hold.
    std::uint64_t cut() const { return total_ > head_ + tail_ ? total_ - head_ - tail_ : 0; }

    // Where, in the log, the lines start that the log holds whole: 0 when nothing was cut, else
    // the first line that begins within the last bytes (the end of the log when none does).
    // Valid after Finish.
    std::uint64_t whole_lines_from() const { return wholeLinesFrom_; }

private:
    FileDescriptor log_;
    std::size_t head_;
    std::size_t tail_;
    std::uint64_t total_ = 0;
    // The last tail_ + 1 bytes after the head, as a ring: the extra byte says whether the kept
    // tail starts a line. Empty until the head is full.
    std::vector<char> ring_;
    std::size_t ringStart_ = 0;
    std::size_t ringSize_ = 0;
    std::uint64_t written_ = 0;
    char lastHeadByte_ = '\n';
    std::uint64_t wholeLinesFrom_ = 0;
    int error_ = 0;

    void Write(std::string_view bytes);
    void Keep(std::string_view bytes);
    std::vector<char> Unrolled() const;
};

}  // namespace uflgen::launcher
