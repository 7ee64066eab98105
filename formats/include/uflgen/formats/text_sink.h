#pragma once

// Where the writers of the formats put their text: a buffer of a bounded size that is handed on
// each time it fills, to a file, a pipe or a string, so that the file of an instance of any size
// takes no more memory than the buffer. A writer only appends; whoever made the sink calls Drain
// once the writer is done.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <uflgen/generation/instance.h>

namespace uflgen {

class TextSink {
public:
    // Large enough that handing it on costs little beside filling it, small enough for one a
    // thread beside an instance. A file system takes the text of one write into its cache in as
    // few pieces as it can, and each piece has a cost of its own: a series of large files takes
    // some 40 % less of the system's time at 256 kB than at 64 kB.
    static constexpr std::size_t BufferSize = 256 * 1024;

    virtual ~TextSink() = default;
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    void Append(std::string_view text) {
        if (text.size() > BufferSize - used_) {
            Drain();
            if (text.size() > BufferSize) {
                Take(text);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void Append(char c) {
        Reserve(1);
        buffer_[used_++] = c;
    }
    // The whole number in decimal.
    void AppendWhole(std::int64_t value) {
        Reserve(MostDecimalChars);
        char* at = buffer_.get() + used_;
        if (value < 0) {
            *at++ = '-';
        }
        // Unsigned, so that the magnitude of the lowest value fits too.
        used_ = WholeChars(at, value < 0 ? 0 - static_cast<std::uint64_t>(value) : value) -
                buffer_.get();
    }
    // The value as DecimalText writes it.
    void AppendDecimal(ScaledCost value, int decimals) {
        if (decimals == 0) {
            AppendWhole(value);
            return;
        }
        Reserve(MostDecimalChars);
        used_ = DecimalChars(buffer_.get() + used_, value, decimals) - buffer_.get();
    }

    // A place at the end of the text for up to `bytes` bytes (at most BufferSize), for a writer
    // that puts many numbers at once; Commit takes the end of what it wrote there.
    char* Room(std::size_t bytes) {
        Reserve(bytes);
        return buffer_.get() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // Hands on what the buffer holds.
    void Drain() {
        if (used_ != 0) {
            Take(std::string_view(buffer_.get(), used_));
            used_ = 0;
        }
    }

protected:
    TextSink() : buffer_(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

    // Takes the bytes on; they are gone from the buffer once it returns.
    virtual void Take(std::string_view bytes) = 0;

private:
    void Reserve(std::size_t bytes) {
        if (BufferSize - used_ < bytes) {
            Drain();
        }
    }

    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// The whole text in memory, for the writers' std::string forms.
class StringSink final : public TextSink {
public:
    // The text, drained first; the sink is empty afterwards.
    std::string Text() {
        Drain();
        return std::move(text_);
    }

private:
    void Take(std::string_view bytes) override { text_ += bytes; }

    std::string text_;
};

}  // namespace uflgen
