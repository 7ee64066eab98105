#pragma once

// The first line of a native file, read and written in one place: the header that names the
// columns, InstanceFileHeader, and the sizes and opening costs it may state after a semicolon,
// its extension:
//
//     <header>; 2 facilities, 3 clients, opening cost 2500.5
//     <header>; 2 facilities, 3 clients, opening costs per facility
//     <header>; 2 facilities, 3 clients
//
// With opening costs per facility, each facility's stands on a line "facility 0 cost" of its
// own. Words may be separated by any spaces and tabs, "facility" and "client" may be singular,
// and the header may be its first three words alone ("i j g[ij]").

#include <optional>
#include <string>
#include <string_view>

namespace uflgen {

enum class OpeningCosts {
    Unstated,     // every facility at the reader's fixed cost
    One,          // every facility at NativeHeader::openingCost
    PerFacility,  // each facility at the cost of its line "facility 0 cost"
};

struct NativeSizes {
    int facilities;
    int clients;
};

struct NativeHeader {
    std::optional<NativeSizes> sizes;  // stated only with the extension
    OpeningCosts opening = OpeningCosts::Unstated;
    std::string openingCost;  // the decimal as written, for OpeningCosts::One
};

// The client number of the lines that give a facility's opening cost.
inline constexpr int OpeningCostClient = 0;

// The header of a first line, or nothing for a line that does not start with the header's first
// word "i". Raises std::invalid_argument saying what was expected for a line that starts so but
// is no header.
std::optional<NativeHeader> ParseNativeHeader(std::string_view line);

// The header line, line end excluded: InstanceFileHeader alone when nothing is stated.
std::string NativeHeaderText(const NativeHeader& header);

}  // namespace uflgen
