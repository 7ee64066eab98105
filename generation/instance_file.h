#pragma once

// The instance file: a plain-text list of a matrix's finite entries, the system's only output.
//
// Every line ends with CR LF. First the header
//     "    i    j  g[ij]  -  Facility,  Client, Transportation cost"
// then one line per finite entry in storage order (facility ascending, then client), each the
// facility, client and cost right-aligned in 5, 5 and 4 characters, and last an empty line.
// A generated instance gives 1000 data lines, 16064 bytes in all.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cost_matrix.h"

namespace uflgen {

inline constexpr std::string_view InstanceFileHeader =
    "    i    j  g[ij]  -  Facility,  Client, Transportation cost";
inline constexpr std::string_view LineEnd = "\r\n";

// Raised when the file cannot be created, written or closed. errorCode() is the kind of failure
// (3 "Invalid filename", 4 "Too many open files", 5 "File access denied", 105 a target that is
// neither a regular file, a character device nor a FIFO) or else the system's own error number,
// whose message is "I/O error <number>".
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const std::string& message);

    // The error for a failed system call that set errno to systemError.
    static EInOutError FromSystemError(int systemError);

    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// The message the file layer gives for one of its error codes.
std::string InOutErrorMessage(int errorCode);

// The whole file for the matrix, as WriteInstanceFile writes it.
std::string InstanceFileText(const CostMatrix& matrix);

// Creates the file, or truncates an existing one, and writes the matrix to it in place, through
// a 128-byte buffer. The first failed step ends the write with EInOutError; what was handed to
// the system before it stays in the file.
void WriteInstanceFile(const std::filesystem::path& path, const CostMatrix& matrix);

}  // namespace uflgen
