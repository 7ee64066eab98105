#include <uflgen/formats/native_format.h>

#include <algorithm>
#include <stdexcept>

#include <uflgen/generation/instance_file.h>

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

}  // namespace

std::string NativeText(const Instance& instance) {
    ScaledCost fixedCost = FixedOpeningCost;
    for (int place = 0; place < instance.decimals; ++place) {
        fixedCost *= 10;
    }
    if (!std::ranges::all_of(instance.fixedCosts,
                             [&](ScaledCost cost) { return cost == fixedCost; })) {
        throw std::invalid_argument(
            "the native file holds no fixed costs, which readers take as " +
            std::to_string(FixedOpeningCost) +
            ", and this instance's are not all that; write it as orlib, lp or mps");
    }
    std::string out = std::string(InstanceFileHeader) + std::string(LineEnd);
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        for (int client = 1; client <= instance.clientCount; ++client) {
            const ScaledCost cost = instance.cost(facility, client);
            if (cost == UnavailablePair) {
                continue;
            }
            AppendField(out, std::to_string(facility), FacilityWidth);
            AppendField(out, std::to_string(client), ClientWidth);
            AppendField(out, DecimalText(cost, instance.decimals), CostWidth);
            out += LineEnd;
        }
    }
    return out + std::string(LineEnd);
}

}  // namespace uflgen
