#pragma once

// Reads an instance of any size from a file, in one of two layouts:
//   native - the instance file: a header line, then lines "facility client cost"; the pairs
//            not listed are unavailable. Facilities and clients number 100 each, or the highest
//            numbers listed where those are higher. Every facility opens at the fixed cost of
//            the options, 3000 by default.
//   orlib  - OR-Library's warehouse-location layout, used uncapacitated: "m n", then per
//            facility its capacity (a number or the word "capacity") and fixed cost, then per
//            client its demand and its m costs, over as many lines as they take. Capacities
//            and demands are ignored, every pair is available.
// Numbers are decimals as OR-Library writes them ("7500.", "6739.72500", ".00000"). The costs
// are held exactly, in units of 10^-d where d is the most decimals any cost needs (trailing
// zeros do not count). Every line ends with a line end, the last one included: an empty file
// and one whose last line has none (cut short) are refused. A file that does not hold an
// instance raises InstanceReadError naming the file, the line and what was expected there;
// nothing of it is returned.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <uflgen/generation/instance.h>

namespace uflgen {

enum class InputFormat { Native, Orlib };

inline constexpr std::array<InputFormat, 2> AllInputFormats = {InputFormat::Native,
                                                               InputFormat::Orlib};

// The name of the written format of the same layout, FormatName's "native" and "orlib"; and
// back, nothing for another name.
std::string_view InputFormatName(InputFormat format);
std::optional<InputFormat> InputFormatFromName(std::string_view name);

struct ReadOptions {
    // Nothing: an orlib file when the first line holds exactly two whole numbers, else native.
    std::optional<InputFormat> format = std::nullopt;
    // The fixed cost of every facility of a native file, as a decimal; nothing for
    // FixedOpeningCost.
    std::optional<std::string> fixedCost = std::nullopt;
};

// A file may hold at most MostPairs pairs (family_spec.h), the cap of the families, so that a typo
// in a size cannot ask for all memory.

class InstanceReadError : public std::runtime_error {
public:
    // "<file>:<line>: <what>", or "<file>: <what>" for line 0 (the file as a whole).
    InstanceReadError(const std::string& file, int line, const std::string& what);
};

// Also raises std::system_error when the file cannot be read, and std::invalid_argument for a
// fixed cost in the options that is no decimal or given for an orlib file.
Instance ReadInstanceFile(const std::filesystem::path& path, const ReadOptions& options = {});

// The same for text already in memory; `file` names it in the messages.
Instance ReadInstanceText(std::string_view text, const std::string& file,
                          const ReadOptions& options = {});

}  // namespace uflgen
