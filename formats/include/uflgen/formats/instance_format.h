#pragma once

// The formats an instance can be written in, by the names users type, and the text of an
// instance in each.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

enum class InstanceFormat {
    Native,  // the instance file of generation/instance_file.h, byte for byte
    Orlib,   // orlib_format.h
    Lp,      // lp_format.h
    Mps,     // mps_format.h
};

inline constexpr std::array<InstanceFormat, 4> AllInstanceFormats = {
    InstanceFormat::Native, InstanceFormat::Orlib, InstanceFormat::Lp, InstanceFormat::Mps};

// "native", "orlib", "lp", "mps".
std::string_view FormatName(InstanceFormat format);
// The name's format, or nothing for a name that is not one of them (the match is exact).
std::optional<InstanceFormat> FormatFromName(std::string_view name);
// The file name ending, dot included: ".txt", ".orlib", ".lp", ".mps".
std::string_view FileExtension(InstanceFormat format);

std::string InstanceText(InstanceFormat format, const CostMatrix& matrix);
// Any instance; for the native format, raises what NativeText raises.
std::string InstanceText(InstanceFormat format, const Instance& instance);
std::string InstanceText(InstanceFormat format, const FamilyInstance& instance);

}  // namespace uflgen
