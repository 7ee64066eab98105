#include <uflgen/formats/instance_format.h>

#include <array>
#include <vector>

#include <uflgen/formats/lp_format.h>
#include <uflgen/formats/mps_format.h>
#include <uflgen/formats/native_format.h>
#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/instance_file.h>

#include "format_names.h"
#include "instance_writers.h"

namespace uflgen {

// What a format is: its name, the ending of its files and its writer, for both kinds of instance;
// a faster writer for a code's matrix where it has one, else the instance of the matrix is
// written.
struct FormatRow {
    InstanceFormat format;
    std::string_view extension;
    void (*write)(const Instance&, TextSink&);
    void (*writeFamily)(const FamilyInstance&, TextSink&);
    std::string (*matrixText)(const CostMatrix&) = nullptr;

    constexpr FormatRow(std::string_view name, std::string_view extension_,
                        void (*write_)(const Instance&, TextSink&),
                        void (*writeFamily_)(const FamilyInstance&, TextSink&),
                        std::string (*matrixText_)(const CostMatrix&) = nullptr)
        : format(name),
          extension(extension_),
          write(write_),
          writeFamily(writeFamily_),
          matrixText(matrixText_) {}
};

namespace {

// The format table. A new format is a file of its writer, a template over the kind of instance
// declared in instance_writers.h, and its row.
const std::array Formats = {
    FormatRow("native", ".txt", WriteNative, WriteNative, InstanceFileText),
    FormatRow("orlib", ".orlib", WriteOrlib, WriteOrlib),
    FormatRow("lp", ".lp", WriteLp, WriteLp),
    FormatRow("mps", ".mps", WriteMps, WriteMps),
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
    return row.matrixText != nullptr ? row.matrixText(matrix)
                                     : TextOf(row.write, InstanceOfMatrix(matrix));
}

std::string InstanceText(InstanceFormat format, const Instance& instance) {
    return TextOf(RowOf(format).write, instance);
}

std::string InstanceText(InstanceFormat format, const FamilyInstance& instance) {
    return TextOf(RowOf(format).writeFamily, instance);
}

void WriteInstanceText(InstanceFormat format, const Instance& instance, TextSink& out) {
    RowOf(format).write(instance, out);
}

void WriteInstanceText(InstanceFormat format, const FamilyInstance& instance, TextSink& out) {
    RowOf(format).writeFamily(instance, out);
}

}  // namespace uflgen
