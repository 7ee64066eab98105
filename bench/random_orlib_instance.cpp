/*
 * Draws sites with their fixed costs, then customers with their demands, and derives every serving
 * cost from these. All draws come from one generator, so changing their order or number changes
 * the instance.
 */
#include "random_orlib_instance.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace uflgen::bench {

Instance RandomOrlibInstance(int facilities, int clients) {
    std::mt19937_64 random(20261222);
    auto draw = [&](std::uint64_t low, std::uint64_t high) {
        // Both ends are included: draw(1, 100) is 1 plus a remainder from 0 to 99.
        return static_cast<std::int64_t>(low + random() % (high - low + 1));
    };
    struct Point {
        double x, y;
    };
    std::vector<Point> sites(facilities), customers(clients);
    std::vector<std::int64_t> demands(clients);
    Instance instance;
    instance.clientCount = clients;
    instance.decimals = 3;
    for (Point& site : sites) {
        site = {static_cast<double>(draw(0, 1000)), static_cast<double>(draw(0, 1000))};
        instance.fixedCosts.push_back(draw(50'000, 150'000) * 1000);
    }
    for (int client = 0; client < clients; ++client) {
        customers[client] = {static_cast<double>(draw(0, 1000)),
                             static_cast<double>(draw(0, 1000))};
        demands[client] = draw(1, 100);
    }
    for (const Point& site : sites) {
        for (int client = 0; client < clients; ++client) {
            const double distance =
                std::hypot(site.x - customers[client].x, site.y - customers[client].y);
            // Appended facility by facility, clients in order within each. A distance of 5 and a
            // demand of 2 give 10000, which is 10.000 at three decimals.
            instance.costs.push_back(std::llround(distance * demands[client] * 1000));
        }
    }
    return instance;
}

}  // namespace uflgen::bench
