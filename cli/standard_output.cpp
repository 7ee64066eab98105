/*
 * Writes through the buffered stdout and turns a short write or a failed flush into
 * std::system_error. A successful write may only have filled the buffer, so some failures first
 * surface at the flush.
 */
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace uflgen {

namespace {

[[noreturn]] void FailStandardOutput() {
    throw std::system_error(errno, std::generic_category(), "cannot write to standard output");
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        FailStandardOutput();
    }
}

void FlushStandardOutput() {
    if (std::fflush(stdout) != 0) {
        FailStandardOutput();
    }
}

}  // namespace uflgen
