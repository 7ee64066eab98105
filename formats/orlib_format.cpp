#include <uflgen/formats/orlib_format.h>

#include <algorithm>

namespace uflgen {

namespace {

constexpr int CostsPerLine = 10;

// Dearer than opening any facility and serving from it, so that no optimum of a client with an
// available pair takes it: InfiniteCost for the codes' instances, more for dearer ones.
ScaledCost UnavailableCost(const Instance& instance) {
    ScaledCost unit = 1;
    for (int place = 0; place < instance.decimals; ++place) {
        unit *= 10;
    }
    ScaledCost dearest = 0;
    for (ScaledCost cost : instance.costs) {
        dearest = cost == UnavailablePair ? dearest : std::max(dearest, cost);
    }
    const ScaledCost dearestFixed =
        instance.fixedCosts.empty() ? 0 : std::ranges::max(instance.fixedCosts);
    // A whole number, so that it needs no more decimals than the instance.
    const ScaledCost above = (dearestFixed + dearest) / unit * unit + unit;
    return std::max(InfiniteCost * unit, above);
}

}  // namespace

std::string OrlibText(const CostMatrix& matrix) { return OrlibText(InstanceOfMatrix(matrix)); }

std::string OrlibText(const Instance& instance) {
    const int facilities = instance.facilityCount();
    std::string out =
        std::to_string(facilities) + " " + std::to_string(instance.clientCount) + "\n";
    const std::string capacity = std::to_string(OrlibDemand * instance.clientCount) + " ";
    for (ScaledCost fixedCost : instance.fixedCosts) {
        out += capacity + DecimalText(fixedCost, instance.decimals) + "\n";
    }
    const std::string unavailable = DecimalText(UnavailableCost(instance), instance.decimals);
    for (int client = 1; client <= instance.clientCount; ++client) {
        out += std::to_string(OrlibDemand) + "\n";
        for (int facility = 1; facility <= facilities; ++facility) {
            const ScaledCost cost = instance.cost(facility, client);
            out += cost == UnavailablePair ? unavailable : DecimalText(cost, instance.decimals);
            const bool lineEnds = facility % CostsPerLine == 0 || facility == facilities;
            out += lineEnds ? "\n" : " ";
        }
    }
    return out;
}

}  // namespace uflgen
