/*
 * Checks a list of 1-based facility numbers, then prices it in one pass over the pairs of the open
 * facilities. Each client keeps the cheapest cost seen so far, and a last pass over the clients
 * adds those costs up or lists the client as unserved. The total is reported only when nobody is
 * left out.
 */
#include <uflgen/solver/evaluation.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pair_costs.h"

namespace uflgen::solver {

Evaluation Evaluate(const Problem& problem, std::vector<int> openFacilities) {
    // Puts repeated numbers side by side for the check below, and settles which facility wins a
    // tie.
    std::ranges::sort(openFacilities);
    for (std::size_t i = 0; i < openFacilities.size(); ++i) {
        const int facility = openFacilities[i];
        if (facility < 1 || facility > problem.facilityCount()) {
            throw std::invalid_argument("facility " + std::to_string(facility) +
                                        " is not one of 1 .. " +
                                        std::to_string(problem.facilityCount()));
        }
        if (i > 0 && openFacilities[i - 1] == facility) {
            throw std::invalid_argument("facility " + std::to_string(facility) +
                                        " is listed twice");
        }
    }
    Evaluation evaluation{
        std::move(openFacilities), std::nullopt, std::vector<int>(problem.clientCount(), 0), {}};
    // Unserved is the largest Cost, so the first open facility with a lower cost takes the client.
    std::vector<Cost> serving(problem.clientCount(), Unserved);
    Cost total = 0;
    // Ascending, so that a strictly cheaper facility is needed to take a client over.
    for (int facility : evaluation.openFacilities) {
        total += problem.fixedCost(facility - 1);
        VisitPairs(problem, facility - 1, [&](auto clients, auto costs) {
            for (std::size_t i = 0; i < clients.size(); ++i) {
                // If facilities 1 and 2 cost 10 and 20 to open and serve two clients at 5, 7 and
                // 5, 4, the first client stays with 1, the second moves to 2, and the total is 39.
                if (costs[i] < serving[clients[i]]) {
                    serving[clients[i]] = costs[i];
                    evaluation.assignment[clients[i]] = facility;
                }
            }
        });
    }
    for (int client = 1; client <= problem.clientCount(); ++client) {
        if (serving[client - 1] == Unserved) {
            evaluation.unservedClients.push_back(client);
        } else {
            // Unserved must stay out of the sum, which it would overflow.
            total += serving[client - 1];
        }
    }
    if (evaluation.unservedClients.empty()) {
        evaluation.value = total;
    }
    return evaluation;
}

}  // namespace uflgen::solver
