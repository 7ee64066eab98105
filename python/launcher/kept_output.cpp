/*
 * Writes output to a log as it arrives up to a head size, then holds only the latest bytes in a
 * ring, so that memory stays bounded. Add takes each piece; Finish, called once after the last,
 * writes out the ring and closes the log. The first write error is kept in error_ and stops
 * further writing.
 */
#include "kept_output.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace uflgen::launcher {

KeptOutput::KeptOutput(int log, std::size_t head, std::size_t tail)
    : log_(log), head_(head), tail_(tail) {}

void KeptOutput::Add(std::string_view bytes) {
    total_ += bytes.size();
    if (written_ < head_) {
        // With a head of 10 and 8 bytes written, a piece of 5 sends 2 to the log and leaves 3 for
        // the ring.
        const std::size_t first = std::min<std::uint64_t>(head_ - written_, bytes.size());
        Write(bytes.substr(0, first));
        bytes.remove_prefix(first);
    }
    Keep(bytes);
}

void KeptOutput::Keep(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    // Made at the first byte past the head: most runs print less, and pay nothing for it.
    ring_.resize(tail_ + 1);
    const std::size_t capacity = ring_.size();
    if (bytes.size() >= capacity) {
        // Only the end of so large a piece can survive: with a capacity of 5, a piece of 8 drops
        // its first 3 bytes.
        bytes.remove_prefix(bytes.size() - capacity);
        std::copy(bytes.begin(), bytes.end(), ring_.begin());
        ringStart_ = 0;
        ringSize_ = capacity;
        return;
    }
    for (const char byte : bytes) {
        // Once the ring is full this index equals ringStart_, so the oldest byte is overwritten
        // and the start moves on by one.
        ring_[(ringStart_ + ringSize_) % capacity] = byte;
        if (ringSize_ < capacity) {
            ++ringSize_;
        } else {
            ringStart_ = (ringStart_ + 1) % capacity;
        }
    }
}

std::vector<char> KeptOutput::Unrolled() const {
    std::vector<char> bytes(ringSize_);
    // Oldest byte first. An empty ring skips the loop, so the modulo never divides by zero.
    for (std::size_t index = 0; index < ringSize_; ++index) {
        bytes[index] = ring_[(ringStart_ + index) % ring_.size()];
    }
    return bytes;
}

void KeptOutput::Finish() {
    const std::vector<char> last = Unrolled();
    if (cut() == 0) {
        // Everything after the head fits: the ring holds it all, the extra byte unused.
        Write(std::string_view(last.data(), last.size()));
        wholeLinesFrom_ = 0;
    } else {
        // The ring is full: its first byte is the one just before the kept tail.
        const std::string_view tail(last.data() + 1, last.size() - 1);
        const bool headEndsALine = head_ == 0 || lastHeadByte_ == '\n';
        Write(std::string(headEndsALine ? "" : "\n") +
              "[uflgen-benchmark: " + std::to_string(cut()) + " bytes cut here]\n");
        // The byte before the tail tells whether the tail starts a line. If the ring holds
        // "ab\ncd", the tail "b\ncd" starts mid-line and its first whole line is at 2. The offset
        // is added before the tail is written, because Write advances written_.
        std::size_t firstWhole = 0;
        if (last.front() != '\n') {
            const std::size_t lineEnd = tail.find('\n');
            firstWhole = lineEnd == std::string_view::npos ? tail.size() : lineEnd + 1;
        }
        wholeLinesFrom_ = written_ + firstWhole;
        Write(tail);
    }
    try {
        log_.Close();
    } catch (const std::system_error& failure) {
        error_ = error_ != 0 ? error_ : failure.code().value();
    }
}

void KeptOutput::Write(std::string_view bytes) {
    if (bytes.empty() || error_ != 0) {
        return;
    }
    try {
        log_.WriteAll(bytes);
    } catch (const std::system_error& failure) {
        error_ = failure.code().value();
        return;
    }
    // Tested before written_ grows, so that the last piece of the head still counts and what
    // follows a full head does not.
    if (written_ < head_) {
        lastHeadByte_ = bytes.back();
    }
    written_ += bytes.size();
}

}  // namespace uflgen::launcher
