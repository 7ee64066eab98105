#pragma once

// Output on standard output whose failure (a full disk, a closed pipe) is reported rather than
// lost: each call raises std::system_error when the system refuses the bytes.

#include <string_view>

#include <uflgen/formats/text_sink.h>

namespace uflgen {

void WriteStandardOutput(std::string_view text);
// Hands over what is still buffered; call it once at the end of a command's output.
void FlushStandardOutput();

// Standard output as the writers' sink: each full buffer goes out through WriteStandardOutput.
class StandardOutputSink final : public TextSink {
private:
    void Take(std::string_view bytes) override { WriteStandardOutput(bytes); }
};

}  // namespace uflgen
