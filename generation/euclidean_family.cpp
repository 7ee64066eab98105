#include "family_generators.h"

#include <vector>

#include "family_draws.h"
#include "rounded_distance.h"

namespace uflgen {

namespace {

struct Point {
    std::int64_t x;
    std::int64_t y;
};

std::vector<Point> DrawPoints(Xoshiro256StarStar& source, int count, int side) {
    std::vector<Point> points(count);
    for (Point& point : points) {
        point.x = source.Between(0, side);
        point.y = source.Between(0, side);
    }
    return points;
}

}  // namespace

// The facilities' points, then the clients' (none drawn where they are the same), then the
// opening costs: instances that differ in fixed alone share their points.
void GenerateEuclidean(const FamilySpec& spec, InstanceCode code, FamilyInstance& instance) {
    Xoshiro256StarStar source = FamilySource(Family::Euclidean, code);
    const std::vector<Point> facilities = DrawPoints(source, spec.n, spec.side);
    const std::vector<Point> drawnClients =
        spec.same ? std::vector<Point>() : DrawPoints(source, spec.m, spec.side);
    const std::vector<Point>& clients = spec.same ? facilities : drawnClients;
    std::int32_t* cost = instance.costs.data();
    for (const Point& facility : facilities) {
        for (const Point& client : clients) {
            *cost++ = static_cast<std::int32_t>(
                RoundedDistance(facility.x, facility.y, client.x, client.y));
        }
    }
    DrawOpeningCosts(source, spec.fixed, instance.fixedCosts);
}

}  // namespace uflgen
