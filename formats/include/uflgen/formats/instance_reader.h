#pragma once

// Reads an instance of any size from a file, in one of three layouts:
//   native - the instance file: a header line, then lines "facility client cost"; the pairs
//            not listed are unavailable. The header may state the sizes and the opening costs
//            after a semicolon (native_format.h shows how); without them, facilities and
//            clients number 100 each, or the highest numbers listed where those are higher,
//            with a warning where the numbers listed stop short of 100, and every facility
//            opens at the fixed cost of the options, 3000 by default. A first line that is
//            neither the header nor a line of a pair is refused.
//   orlib  - OR-Library's warehouse-location layout, used uncapacitated: "m n", then per
//            facility its capacity (a number or the word "capacity") and fixed cost, then per
//            client its demand and its m costs, over as many lines as they take. Capacities
//            and demands are ignored, every pair is available.
//   table  - the layout of other published collections: a line "FILE: name", a line "n m 0",
//            then a line per facility, in order: its number (1 .. n), its opening cost and its
//            m costs. Every pair is available: the layout has no mark for one that is not, so
//            a very large cost is read as that cost.
// Numbers are decimals as OR-Library writes them ("7500.", "6739.72500", ".00000"). The costs
// are held exactly, in units of 10^-d where d is the most decimals any cost needs (trailing
// zeros do not count). Every line ends with a line end, the last one included: an empty file
// and one whose last line has none (cut short) are refused. A file that does not hold an
// instance raises InstanceReadError naming the file, the line and what was expected there;
// nothing of it is returned. lp and mps files, which uflgen writes for solvers, are refused as
// such.
//
// Memory grows with the file, not with the sizes it claims: before anything is sized, a
// claim of more than MatrixBytesAlwaysAllowed of matrix (8 bytes a pair) is checked against
// the file's size, which for orlib and table must hold two bytes a number at least, and for
// native one byte for every MostMatrixBytesPerNativeByte of matrix. The sizes themselves, which
// take 8 bytes a facility and a client without any pair, are held to the native rule in every
// layout, and to MostPairs facilities and clients in all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <uflgen/generation/instance.h>

namespace uflgen {

enum class InputFormat { Native, Orlib, Table };

inline constexpr std::array<InputFormat, 3> AllInputFormats = {
    InputFormat::Native, InputFormat::Orlib, InputFormat::Table};

// "native", "orlib", "table" (the first two the names of the written formats of the same
// layouts); and back, case-blind, nothing for another name.
std::string_view InputFormatName(InputFormat format);
std::optional<InputFormat> InputFormatFromName(std::string_view name);
// The same, raising std::invalid_argument for another name: it names the layouts read, and
// says of a format that uflgen writes but does not read (lp, mps) that it is written only.
InputFormat ParseInputFormat(std::string_view name);

// Takes the text of a warning: the file is read, but perhaps not as its writer meant.
using ReadWarning = std::function<void(const std::string& message)>;

struct ReadOptions {
    // Nothing: told by the first line, a table file by "FILE:", an orlib file by exactly two
    // whole numbers, else native.
    std::optional<InputFormat> format = std::nullopt;
    // The fixed cost of every facility of a native file, as a decimal; nothing for
    // FixedOpeningCost. Refused for a file that holds its own.
    std::optional<std::string> fixedCost = std::nullopt;
    // Called with each warning, "<file>: <what>"; nothing drops them.
    ReadWarning warn = nullptr;
};

// A file may hold at most MostPairs pairs (family_parameters.h), the cap of the families, so that a
// typo in a size cannot ask for all memory. A matrix up to this size is allocated whatever the
// file's size.
inline constexpr std::uint64_t MatrixBytesAlwaysAllowed = 16 << 20;
// Beyond it, a native file holds a byte for every this many bytes of its matrix: a pair listed
// for every 2000 cells, in the 16-byte lines uflgen writes. A file of a few pairs cannot claim
// sizes that take gigabytes.
inline constexpr std::uint64_t MostMatrixBytesPerNativeByte = 1000;

class InstanceReadError : public std::runtime_error {
public:
    // "<file>:<line>: <what>", or "<file>: <what>" for line 0 (the file as a whole).
    InstanceReadError(const std::string& file, int line, const std::string& what);
};

// Reads a regular file only, without waiting on anything else: a named pipe, a device or a
// socket raises InstanceReadError at once. Also raises std::system_error when the file cannot
// be read (a folder among them, EISDIR), and std::invalid_argument for a fixed cost in the options
// that is no decimal or given for a file that holds its own.
Instance ReadInstanceFile(const std::filesystem::path& path, const ReadOptions& options = {});

// The same for text already in memory; `file` names it in the messages.
Instance ReadInstanceText(std::string_view text, const std::string& file,
                          const ReadOptions& options = {});

}  // namespace uflgen
