#include <uflgen/formats/native_format.h>

#include <algorithm>

#include <uflgen/generation/instance_file.h>

#include "instance_writers.h"
#include "native_header.h"

namespace uflgen {

namespace {

constexpr std::size_t FacilityWidth = 5;
constexpr std::size_t ClientWidth = 5;
constexpr std::size_t CostWidth = 4;

// Right-aligned in the width, with a space in front at least, so that a value wider than the
// codes' ever are still reads as a field of its own.
void AppendField(TextSink& out, ScaledCost value, int decimals, std::size_t width) {
    char text[MostDecimalChars];
    const auto size = static_cast<std::size_t>(DecimalChars(text, value, decimals) - text);
    for (std::size_t space = width > size ? width - size : 1; space > 0; --space) {
        out.Append(' ');
    }
    out.Append(std::string_view(text, size));
}

void AppendLine(TextSink& out, int facility, int client, ScaledCost cost, int decimals) {
    AppendField(out, facility, 0, FacilityWidth);
    AppendField(out, client, 0, ClientWidth);
    AppendField(out, cost, decimals, CostWidth);
    out.Append(LineEnd);
}

template <typename AnyInstance>
NativeHeader HeaderFor(const AnyInstance& instance) {
    const int decimals = DecimalsOf(instance);
    // When FixedOpeningCost does not fit at the instance's decimals, no fixed cost equals it.
    const std::optional<ScaledCost> standardCost = TimesPowerOfTen(FixedOpeningCost, decimals);
    const auto allAt = [&](ScaledCost cost) {
        return std::ranges::all_of(instance.fixedCosts,
                                   [&](ScaledCost each) { return each == cost; });
    };
    if (instance.facilityCount() == FacilityCount && instance.clientCount == ClientCount &&
        standardCost && allAt(*standardCost)) {
        return {};
    }
    NativeHeader header;
    header.sizes = NativeSizes{instance.facilityCount(), instance.clientCount};
    if (instance.fixedCosts.empty()) {
        return header;
    }
    if (allAt(instance.fixedCosts.front())) {
        header.opening = OpeningCosts::One;
        header.openingCost = DecimalText(instance.fixedCosts.front(), decimals);
    } else {
        header.opening = OpeningCosts::PerFacility;
    }
    return header;
}

}  // namespace

template <typename AnyInstance>
void WriteNative(const AnyInstance& instance, TextSink& out) {
    const int decimals = DecimalsOf(instance);
    const NativeHeader header = HeaderFor(instance);
    out.Append(NativeHeaderText(header));
    out.Append(LineEnd);
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        if (header.opening == OpeningCosts::PerFacility) {
            AppendLine(out, facility, OpeningCostClient, instance.fixedCosts[facility - 1],
                       decimals);
        }
        for (int client = 1; client <= instance.clientCount; ++client) {
            const auto cost = instance.cost(facility, client);
            if (IsAvailable(instance, cost)) {
                AppendLine(out, facility, client, cost, decimals);
            }
        }
    }
    out.Append(LineEnd);
}

template void WriteNative(const Instance&, TextSink&);
template void WriteNative(const FamilyInstance&, TextSink&);

std::string NativeText(const Instance& instance) { return TextOf(WriteNative, instance); }

}  // namespace uflgen
