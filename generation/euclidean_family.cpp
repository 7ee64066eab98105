#include "family_generators.h"

#include <vector>

#include "family_draws.h"
#include "rounded_distance.h"

namespace uflgen {

namespace {

// Whole coordinates, held as doubles for the distances: every one of their squares and sums of
// squares is a whole number below 2^53, which a double holds exactly.
struct Points {
    std::vector<double> x;
    std::vector<double> y;
};

Points DrawPoints(Xoshiro256StarStar& source, int count, int side) {
    Points points{std::vector<double>(count), std::vector<double>(count)};
    for (int point = 0; point < count; ++point) {
        points.x[point] = static_cast<double>(source.Between(0, side));
        points.y[point] = static_cast<double>(source.Between(0, side));
    }
    return points;
}

}  // namespace

// The facilities' points, then the clients' (none drawn where they are the same), then the
// opening costs: instances that differ in fixed alone share their points.
void GenerateEuclidean(const FamilyParameters& parameters, InstanceCode code,
                       FamilyInstance& instance) {
    Xoshiro256StarStar source = FamilySource(Family::Euclidean, code);
    const Points facilities = DrawPoints(source, parameters.n, parameters.side);
    const Points drawnClients =
        parameters.same ? Points() : DrawPoints(source, parameters.m, parameters.side);
    const Points& clients = parameters.same ? facilities : drawnClients;
    const std::size_t clientCount = static_cast<std::size_t>(parameters.m);
    std::int32_t* row = instance.costs.data();
    for (std::size_t facility = 0; facility < static_cast<std::size_t>(parameters.n); ++facility) {
        const double x = facilities.x[facility];
        const double y = facilities.y[facility];
        // A loop of its own over plain arrays, which the compiler turns into vector code.
        for (std::size_t client = 0; client < clientCount; ++client) {
            const double dx = x - clients.x[client];
            const double dy = y - clients.y[client];
            row[client] = NearestRoot(dx * dx + dy * dy);
        }
        row += clientCount;
    }
    DrawOpeningCosts(source, parameters.fixed, instance.fixedCosts);
}

}  // namespace uflgen
