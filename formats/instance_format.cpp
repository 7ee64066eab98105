#include <uflgen/formats/instance_format.h>

#include <array>
#include <string>
#include <vector>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/formats/lp_format.h>
#include <uflgen/formats/mps_format.h>
#include <uflgen/formats/native_format.h>
#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/instance_file.h>

#include "format_names.h"
#include "instance_writers.h"

namespace uflgen {

// Whether a format's text says which pairs are unavailable, so that an infeasible instance reads
// back as infeasible.
enum class UnavailablePairs { Marked, Unmarked };

// What a format is: its name, the ending of its files, whether it marks unavailable pairs, and
// its writer, for both kinds of instance; a faster writer for a code's matrix where it has one,
// else the instance of the matrix is written.
struct FormatRow {
    InstanceFormat format;
    std::string_view extension;
    UnavailablePairs unavailable;
    void (*write)(const Instance&, TextSink&);
    void (*writeFamily)(const FamilyInstance&, TextSink&);
    std::string (*matrixText)(const CostMatrix&) = nullptr;

    constexpr FormatRow(std::string_view name, std::string_view extension_,
                        UnavailablePairs unavailable_, void (*write_)(const Instance&, TextSink&),
                        void (*writeFamily_)(const FamilyInstance&, TextSink&),
                        std::string (*matrixText_)(const CostMatrix&) = nullptr)
        : format(name),
          extension(extension_),
          unavailable(unavailable_),
          write(write_),
          writeFamily(writeFamily_),
          matrixText(matrixText_) {}
};

namespace {

// The format table. A new format is a file of its writer, a template over the kind of instance
// declared in instance_writers.h, and its row.
// Native lists the available pairs alone; lp and mps keep an unserved client's row without
// terms, which no solution meets.
const std::array Formats = {
    FormatRow("native", ".txt", UnavailablePairs::Marked, WriteNative, WriteNative,
              InstanceFileText),
    FormatRow("orlib", ".orlib", UnavailablePairs::Unmarked, WriteOrlib, WriteOrlib),
    FormatRow("lp", ".lp", UnavailablePairs::Marked, WriteLp, WriteLp),
    FormatRow("mps", ".mps", UnavailablePairs::Marked, WriteMps, WriteMps),
};

const FormatRow& RowOf(InstanceFormat format) {
    for (const FormatRow& row : Formats) {
        if (row.format == format) {
            return row;
        }
    }
    return Formats.front();  // unreachable: every InstanceFormat comes from a row
}

// The clients are counted only for a format that needs them.
template <typename AnyInstance>
std::optional<std::string> UnmarkedInfeasibilityOf(InstanceFormat format,
                                                   const AnyInstance& instance) {
    if (RowOf(format).unavailable == UnavailablePairs::Marked) {
        return std::nullopt;
    }
    const std::vector<int> unserved = UnservedClients(instance);
    if (unserved.empty()) {
        return std::nullopt;
    }
    return ServedByNoFacilityText(unserved) + "; the instance is infeasible, and its " +
           std::string(FormatName(format)) +
           " text, which has no mark for an unavailable pair, reads back as feasible";
}

}  // namespace

std::span<const InstanceFormat> AllInstanceFormats() {
    static const std::vector<InstanceFormat> formats = [] {
        std::vector<InstanceFormat> all;
        for (const FormatRow& row : Formats) {
            all.push_back(row.format);
        }
        return all;
    }();
    return formats;
}

std::string_view FormatName(InstanceFormat format) { return format.name_; }

std::optional<InstanceFormat> FormatFromName(std::string_view name) {
    for (const FormatRow& row : Formats) {
        if (SameFormatName(name, FormatName(row.format))) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::string_view FileExtension(InstanceFormat format) { return RowOf(format).extension; }

std::string InstanceText(InstanceFormat format, const CostMatrix& matrix) {
    const FormatRow& row = RowOf(format);
    return row.matrixText != nullptr ? row.matrixText(matrix)
                                     : TextOf(row.write, InstanceOfMatrix(matrix));
}

std::string InstanceText(InstanceFormat format, const Instance& instance) {
    return TextOf(RowOf(format).write, instance);
}

std::string InstanceText(InstanceFormat format, const FamilyInstance& instance) {
    return TextOf(RowOf(format).writeFamily, instance);
}

std::optional<std::string> UnmarkedInfeasibility(InstanceFormat format, const CostMatrix& matrix) {
    return UnmarkedInfeasibilityOf(format, matrix);
}

std::optional<std::string> UnmarkedInfeasibility(InstanceFormat format, const Instance& instance) {
    return UnmarkedInfeasibilityOf(format, instance);
}

std::optional<std::string> UnmarkedInfeasibility(InstanceFormat format,
                                                 const FamilyInstance& instance) {
    return UnmarkedInfeasibilityOf(format, instance);
}

void WriteInstanceText(InstanceFormat format, const Instance& instance, TextSink& out) {
    RowOf(format).write(instance, out);
}

void WriteInstanceText(InstanceFormat format, const FamilyInstance& instance, TextSink& out) {
    RowOf(format).writeFamily(instance, out);
}

}  // namespace uflgen
