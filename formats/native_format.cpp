#include <uflgen/formats/native_format.h>

#include <algorithm>

#include <uflgen/generation/instance_file.h>

#include "native_header.h"

namespace uflgen {

namespace {

constexpr std::size_t FacilityWidth = 5;
constexpr std::size_t ClientWidth = 5;
constexpr std::size_t CostWidth = 4;

// Right-aligned in the width, with a space in front at least, so that a value wider than the
// codes' ever are still reads as a field of its own.
void AppendField(std::string& out, const std::string& value, std::size_t width) {
    out.append(width > value.size() ? width - value.size() : 1, ' ');
    out += value;
}

void AppendLine(std::string& out, int facility, int client, ScaledCost cost, int decimals) {
    AppendField(out, std::to_string(facility), FacilityWidth);
    AppendField(out, std::to_string(client), ClientWidth);
    AppendField(out, DecimalText(cost, decimals), CostWidth);
    out += LineEnd;
}

NativeHeader HeaderFor(const Instance& instance) {
    // When FixedOpeningCost does not fit at the instance's decimals, no fixed cost equals it.
    const std::optional<ScaledCost> standardCost =
        TimesPowerOfTen(FixedOpeningCost, instance.decimals);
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
        header.openingCost = DecimalText(instance.fixedCosts.front(), instance.decimals);
    } else {
        header.opening = OpeningCosts::PerFacility;
    }
    return header;
}

}  // namespace

std::string NativeText(const Instance& instance) {
    const NativeHeader header = HeaderFor(instance);
    std::string out = NativeHeaderText(header) + std::string(LineEnd);
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        if (header.opening == OpeningCosts::PerFacility) {
            AppendLine(out, facility, OpeningCostClient, instance.fixedCosts[facility - 1],
                       instance.decimals);
        }
        for (int client = 1; client <= instance.clientCount; ++client) {
            const ScaledCost cost = instance.cost(facility, client);
            if (cost != UnavailablePair) {
                AppendLine(out, facility, client, cost, instance.decimals);
            }
        }
    }
    return out + std::string(LineEnd);
}

}  // namespace uflgen
