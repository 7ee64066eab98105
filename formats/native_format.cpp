#include <uflgen/formats/native_format.h>

#include <algorithm>
#include <cstring>
#include <string_view>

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
char* PutField(char* out, ScaledCost value, int decimals, std::size_t width) {
    char text[MostDecimalChars];
    const char* end = decimals == 0 && value >= 0
                          ? WholeChars(text, static_cast<std::uint64_t>(value))
                          : DecimalChars(text, value, decimals);
    const auto size = static_cast<std::size_t>(end - text);
    const std::size_t spaces = width > size ? width - size : 1;
    std::memset(out, ' ', spaces);
    std::memcpy(out + spaces, text, size);
    return out + spaces + size;
}

// The most a line takes: three fields, each a space and a number, and the line end.
constexpr std::size_t LongestLine = 3 * (1 + MostDecimalChars) + 2;

// A line "facility client cost" after the facility's field, put by the caller once a facility.
void AppendLine(TextSink& out, std::string_view facilityField, int client, ScaledCost cost,
                int decimals) {
    char* at = out.Room(LongestLine + facilityField.size());
    at = std::copy(facilityField.begin(), facilityField.end(), at);
    at = PutField(at, client, 0, ClientWidth);
    at = PutField(at, cost, decimals, CostWidth);
    at = std::copy(LineEnd.begin(), LineEnd.end(), at);
    out.Commit(at);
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
        char field[1 + MostDecimalChars];
        const std::string_view facilityField(field, PutField(field, facility, 0, FacilityWidth));
        if (header.opening == OpeningCosts::PerFacility) {
            AppendLine(out, facilityField, OpeningCostClient, instance.fixedCosts[facility - 1],
                       decimals);
        }
        const auto* row =
            instance.costs.data() + static_cast<std::size_t>(facility - 1) * instance.clientCount;
        for (int client = 1; client <= instance.clientCount; ++client) {
            if (const auto cost = row[client - 1]; IsAvailable(instance, cost)) {
                AppendLine(out, facilityField, client, cost, decimals);
            }
        }
    }
    out.Append(LineEnd);
}

template void WriteNative(const Instance&, TextSink&);
template void WriteNative(const FamilyInstance&, TextSink&);

std::string NativeText(const Instance& instance) { return TextOf(WriteNative, instance); }

}  // namespace uflgen
