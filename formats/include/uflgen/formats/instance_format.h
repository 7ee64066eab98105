#pragma once

// The formats an instance can be written in, by the names users type, and the text of an
// instance in each. The formats are the rows of one table (instance_format.cpp): a format is
// added by a row there and the file of its writer, and every program that lists, names or
// writes the formats takes it from there.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <uflgen/formats/text_sink.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

// A row of the table, known by its name; the four below are those that programs name in code.
class InstanceFormat {
public:
    static const InstanceFormat Native;  // the instance file of generation/instance_file.h
    static const InstanceFormat Orlib;   // orlib_format.h
    static const InstanceFormat Lp;      // lp_format.h
    static const InstanceFormat Mps;     // mps_format.h

    friend bool operator==(InstanceFormat, InstanceFormat) = default;

private:
    friend struct FormatRow;
    constexpr explicit InstanceFormat(std::string_view name) : name_(name) {}

    std::string_view name_;

    friend std::string_view FormatName(InstanceFormat format);
};

inline constexpr InstanceFormat InstanceFormat::Native{"native"};
inline constexpr InstanceFormat InstanceFormat::Orlib{"orlib"};
inline constexpr InstanceFormat InstanceFormat::Lp{"lp"};
inline constexpr InstanceFormat InstanceFormat::Mps{"mps"};

// Every format, in the table's order.
std::span<const InstanceFormat> AllInstanceFormats();

// "native", "orlib", "lp", "mps".
std::string_view FormatName(InstanceFormat format);
// The format of the name, typed in any case ("LP" is lp), or nothing for another name.
std::optional<InstanceFormat> FormatFromName(std::string_view name);
// The file name ending, dot included: ".txt", ".orlib", ".lp", ".mps".
std::string_view FileExtension(InstanceFormat format);

std::string InstanceText(InstanceFormat format, const CostMatrix& matrix);
// Any instance.
std::string InstanceText(InstanceFormat format, const Instance& instance);
// A family's instance, read in place: its text is that of ToInstance(instance), made without
// the copy.
std::string InstanceText(InstanceFormat format, const FamilyInstance& instance);

// Where the format cannot say that the instance is infeasible, the words that warn of its text,
// for the caller to put after the instance's name: orlib has no mark for an unavailable pair
// (orlib_format.h), so that a client no facility serves reads back as served. "client 90 is
// served by no facility; the instance is infeasible, and its orlib text, which has no mark for an
// unavailable pair, reads back as feasible"; nothing for a feasible instance or another format.
std::optional<std::string> UnmarkedInfeasibility(InstanceFormat format, const CostMatrix& matrix);
std::optional<std::string> UnmarkedInfeasibility(InstanceFormat format, const Instance& instance);
std::optional<std::string> UnmarkedInfeasibility(InstanceFormat format,
                                                 const FamilyInstance& instance);

// The same texts appended to the sink, which the caller drains: a file of any size is written
// through the sink's buffer alone.
void WriteInstanceText(InstanceFormat format, const Instance& instance, TextSink& out);
void WriteInstanceText(InstanceFormat format, const FamilyInstance& instance, TextSink& out);

}  // namespace uflgen
