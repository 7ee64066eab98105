#pragma once

// The instance file: a plain-text list of a matrix's finite entries, the system's only output.
//
// Every line ends with CR LF. First the header
//     "    i    j  g[ij]  -  Facility,  Client, Transportation cost"
// then one line per finite entry in storage order (facility ascending, then client), each the
// facility, client and cost right-aligned in 5, 5 and 4 characters, and last an empty line.
// A generated instance gives 1000 data lines, 16064 bytes in all.

#include <filesystem>
#include <string>
#include <string_view>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/in_out_error.h>

namespace uflgen {

inline constexpr std::string_view InstanceFileHeader =
    "    i    j  g[ij]  -  Facility,  Client, Transportation cost";
inline constexpr std::string_view LineEnd = "\r\n";

// The whole file for the matrix, as WriteInstanceFile writes it.
std::string InstanceFileText(const CostMatrix& matrix);

// Creates the file, or truncates an existing one, and writes the matrix to it in place, through
// a 128-byte buffer. The first failed step ends the write with EInOutError; what was handed to
// the system before it stays in the file.
void WriteInstanceFile(const std::filesystem::path& path, const CostMatrix& matrix);

}  // namespace uflgen
