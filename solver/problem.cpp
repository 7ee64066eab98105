/*
 * Stores the available pairs twice in compressed form: by facility with clients and costs, and by
 * client with facilities alone. Each way of making a problem describes its pairs as a function
 * that hands them out one by one, and build runs that function twice, first to count and then to
 * fill. The pairs must therefore be the same on both runs. Unavailable pairs are left out, so a
 * client may end up with no facility.
 */
#include <uflgen/solver/problem.h>

#include <uflgen/solver/evaluation.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace uflgen::solver {

// Pairs are to come by ascending facility, as all callers here send them, which leaves each
// client's facilities ascending too.
template <typename ForEachPair>
void Problem::build(std::vector<Cost> fixedCosts, int clientCount, ForEachPair forEachPair) {
    fixedCosts_ = std::move(fixedCosts);
    const int facilities = facilityCount();
    firstArc_.assign(static_cast<std::size_t>(facilities) + 1, 0);
    firstFacility_.assign(static_cast<std::size_t>(clientCount) + 1, 0);
    forEachPair([&](int facility, int client, Cost cost) {
        // Counts go one slot late, so that the running sum turns them into starts: counts 2, 0, 3
        // are held as 0, 2, 0, 3 and become 0, 2, 2, 5, where the second facility has the empty
        // range from 2 to 2.
        ++firstArc_[facility + 1];
        ++firstFacility_[client + 1];
        // One cost above 2147483647 makes the whole problem wide. This is settled in the first
        // run, before either cost array is sized.
        narrow_ = narrow_ && cost <= std::numeric_limits<std::int32_t>::max();
    });
    for (std::size_t i = 1; i < firstArc_.size(); ++i) {
        firstArc_[i] += firstArc_[i - 1];
    }
    for (std::size_t i = 1; i < firstFacility_.size(); ++i) {
        firstFacility_[i] += firstFacility_[i - 1];
    }
    clients_.resize(firstArc_.back());
    (narrow_ ? narrowCosts_.resize(clients_.size()) : wideCosts_.resize(clients_.size()));
    facilities_.resize(firstFacility_.back());
    // Write cursors, one per list, each starting at its list's first slot; the final total is
    // dropped because no list starts there.
    std::vector<std::size_t> nextArc(firstArc_.begin(), firstArc_.end() - 1);
    std::vector<std::size_t> nextFacility(firstFacility_.begin(), firstFacility_.end() - 1);
    forEachPair([&](int facility, int client, Cost cost) {
        std::size_t arc = nextArc[facility]++;
        clients_[arc] = client;
        if (narrow_) {
            narrowCosts_[arc] = static_cast<std::int32_t>(cost);
        } else {
            wideCosts_[arc] = cost;
        }
        facilities_[nextFacility[client]++] = facility;
    });
}

// Every facility has the same fixed cost here, and the matrix's 1-based numbers become 0-based.
Problem::Problem(const CostMatrix& matrix) {
    build(std::vector<Cost>(FacilityCount, FixedOpeningCost), ClientCount, [&](auto add) {
        for (int facility = 1; facility <= FacilityCount; ++facility) {
            for (int client = 1; client <= ClientCount; ++client) {
                if (IsFinite(matrix.cost(facility, client))) {
                    add(facility - 1, client - 1, matrix.cost(facility, client));
                }
            }
        }
    });
}

Problem::Problem(const Instance& instance) {
    // Checked first, so that the members are sized from checked counts: a negative count raises
    // std::invalid_argument, not the vector's std::length_error.
    CheckInstance(instance);
    build(instance.fixedCosts, instance.clientCount, [&](auto add) {
        for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
            for (int client = 1; client <= instance.clientCount; ++client) {
                if (Cost cost = instance.cost(facility, client); cost != UnavailablePair) {
                    add(facility - 1, client - 1, cost);
                }
            }
        }
    });
}

namespace {

// Flattens the rows facility by facility and turns costs that are not finite into unavailable
// pairs. Both shape checks throw std::invalid_argument; the first row sets the client count, and
// no rows at all give 0 clients.
Instance InstanceOfRows(std::vector<Cost> fixedCosts,
                        const std::vector<std::vector<std::int32_t>>& costs) {
    if (costs.size() != fixedCosts.size()) {
        throw std::invalid_argument("the cost matrix needs one row per fixed cost");
    }
    Instance instance;
    instance.fixedCosts = std::move(fixedCosts);
    instance.clientCount = costs.empty() ? 0 : static_cast<int>(costs[0].size());
    for (const auto& row : costs) {
        if (static_cast<int>(row.size()) != instance.clientCount) {
            throw std::invalid_argument("every row of the cost matrix needs the same length");
        }
        for (std::int32_t cost : row) {
            instance.costs.push_back(IsFinite(cost) ? cost : UnavailablePair);
        }
    }
    return instance;
}

}  // namespace

// Delegating to the instance constructor puts the rows through CheckInstance as well.
Problem::Problem(std::vector<Cost> fixedCosts, const std::vector<std::vector<std::int32_t>>& costs)
    : Problem(InstanceOfRows(std::move(fixedCosts), costs)) {}

// Facilities and clients keep their numbers even when all their pairs go, so indices mean the same
// in both problems. The cost width is judged anew from the kept pairs. Since build runs twice,
// keep is asked twice about each pair and must answer alike, or the second run would not fit the
// sizes counted in the first.
Problem Problem::keeping(const std::function<bool(int facility, const Arc& arc)>& keep) const {
    Problem kept;
    kept.build(fixedCosts_, clientCount(), [&](auto add) {
        for (int facility = 0; facility < facilityCount(); ++facility) {
            for (const Arc& arc : facilityArcs(facility)) {
                if (keep(facility, arc)) {
                    add(facility, arc.index, arc.cost);
                }
            }
        }
    });
    return kept;
}

// A client with a count of 0 has no pair with any facility, whichever ones are opened.
std::vector<int> UnservedClients(const Problem& problem) {
    std::vector<int> counts;
    for (int client = 0; client < problem.clientCount(); ++client) {
        counts.push_back(static_cast<int>(problem.clientFacilities(client).size()));
    }
    return ClientsServedByNone(counts);
}

std::optional<Cost> SolutionCost(const Problem& problem, std::span<const int> openFacilities) {
    return Evaluate(problem, {openFacilities.begin(), openFacilities.end()}).value;
}

}  // namespace uflgen::solver
