#include <uflgen/formats/instance_format.h>

#include <uflgen/formats/lp_format.h>
#include <uflgen/formats/mps_format.h>
#include <uflgen/formats/native_format.h>
#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/instance_file.h>

namespace uflgen {

namespace {

struct FormatFacts {
    std::string_view name;
    std::string_view extension;
    std::string (*text)(const CostMatrix&);
    std::string (*instanceText)(const Instance&);
};

const FormatFacts& FactsOf(InstanceFormat format) {
    static const std::array<FormatFacts, AllInstanceFormats.size()> facts = {{
        {"native", ".txt", InstanceFileText, NativeText},
        {"orlib", ".orlib", OrlibText, OrlibText},
        {"lp", ".lp", LpText, LpText},
        {"mps", ".mps", MpsText, MpsText},
    }};
    return facts[static_cast<std::size_t>(format)];
}

}  // namespace

std::string_view FormatName(InstanceFormat format) { return FactsOf(format).name; }

std::optional<InstanceFormat> FormatFromName(std::string_view name) {
    for (InstanceFormat format : AllInstanceFormats) {
        if (FormatName(format) == name) {
            return format;
        }
    }
    return std::nullopt;
}

std::string_view FileExtension(InstanceFormat format) { return FactsOf(format).extension; }

std::string InstanceText(InstanceFormat format, const CostMatrix& matrix) {
    return FactsOf(format).text(matrix);
}

std::string InstanceText(InstanceFormat format, const Instance& instance) {
    return FactsOf(format).instanceText(instance);
}

std::string InstanceText(InstanceFormat format, const FamilyInstance& instance) {
    return InstanceText(format, ToInstance(instance));
}

}  // namespace uflgen
