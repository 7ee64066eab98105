#include <uflgen/formats/instance_format.h>

#include <array>
#include <vector>

#include <uflgen/formats/lp_format.h>
#include <uflgen/formats/mps_format.h>
#include <uflgen/formats/native_format.h>
#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/instance_file.h>

#include "format_names.h"

namespace uflgen {

// What a format is: its name, the ending of its files and its writer; a faster writer for a
// code's matrix where it has one, else the instance of the matrix is written.
struct FormatRow {
    InstanceFormat format;
    std::string_view extension;
    std::string (*text)(const Instance&);
    std::string (*matrixText)(const CostMatrix&) = nullptr;

    constexpr FormatRow(std::string_view name, std::string_view extension_,
                        std::string (*text_)(const Instance&),
                        std::string (*matrixText_)(const CostMatrix&) = nullptr)
        : format(name), extension(extension_), text(text_), matrixText(matrixText_) {}
};

namespace {

// The format table. A new format is a file of its writer, std::string XyzText(const Instance&),
// declared here, and its row.
const std::array Formats = {
    FormatRow("native", ".txt", NativeText, InstanceFileText),
    FormatRow("orlib", ".orlib", OrlibText),
    FormatRow("lp", ".lp", LpText),
    FormatRow("mps", ".mps", MpsText),
};

const FormatRow& RowOf(InstanceFormat format) {
    for (const FormatRow& row : Formats) {
        if (row.format == format) {
            return row;
        }
    }
    return Formats.front();  // unreachable: every InstanceFormat comes from a row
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
    return row.matrixText != nullptr ? row.matrixText(matrix) : row.text(InstanceOfMatrix(matrix));
}

std::string InstanceText(InstanceFormat format, const Instance& instance) {
    return RowOf(format).text(instance);
}

std::string InstanceText(InstanceFormat format, const FamilyInstance& instance) {
    return InstanceText(format, ToInstance(instance));
}

}  // namespace uflgen
