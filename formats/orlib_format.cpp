#include <uflgen/formats/orlib_format.h>

namespace uflgen {

namespace {

constexpr int CostsPerLine = 10;

}  // namespace

std::string OrlibText(const CostMatrix& matrix) {
    std::string out = std::to_string(FacilityCount) + " " + std::to_string(ClientCount) + "\n";
    const std::string facilityLine =
        std::to_string(OrlibCapacity) + " " + std::to_string(FixedOpeningCost) + "\n";
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        out += facilityLine;
    }
    for (int client = 1; client <= ClientCount; ++client) {
        out += std::to_string(OrlibDemand) + "\n";
        for (int facility = 1; facility <= FacilityCount; ++facility) {
            out += std::to_string(matrix.cost(facility, client));
            const bool lineEnds = facility % CostsPerLine == 0 || facility == FacilityCount;
            out += lineEnds ? "\n" : " ";
        }
    }
    return out;
}

}  // namespace uflgen
