/*
 * Checks which facility-client pairs WithoutDominatedPairs removes: those dearer than opening
 * another facility and serving the client there. An empty result means that nothing was removed,
 * and DominatedPairCount must agree with the difference in pair counts. PairsOf turns a problem
 * into a plain list that can be compared with pairs written by hand.
 */
#include "dominated_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace uflgen::solver {
namespace {

// Marks a pair that does not exist in the matrices below.
constexpr std::int32_t X = InfiniteCost;

using Pairs = std::vector<std::pair<int, int>>;  // {facility, client}, 1-based

// Arcs count from 0 and the expected pairs from 1, hence the two additions. The order is by
// facility, then as the arcs are stored, and the comparison depends on it.
Pairs PairsOf(const Problem& problem) {
    Pairs pairs;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        for (const Arc& arc : problem.facilityArcs(facility)) {
            pairs.emplace_back(facility + 1, arc.index + 1);
        }
    }
    return pairs;
}

TEST(WithoutDominatedPairs, DropsThePairsDearerThanOpeningAnotherFacility) {
    struct Case {
        std::string name;
        std::vector<Cost> fixedCosts;
        std::vector<std::vector<std::int32_t>> costs;
        std::optional<Pairs> kept;  // nothing: none dropped
    };
    // In the last case 40000 is a real cost: client 1 drops it at facility 2, since 3000 + 1 at
    // facility 3 is less, and client 2 drops it twice, since facility 2 serves it for 3000 + 0.
    const std::vector<Case> cases = {
        // Client 1 pays 5 at facility 1, but opening 2 and paying there costs 1 + 0.
        {"a dear pair", {1, 1}, {{5, 0}, {0, X}}, Pairs{{1, 2}, {2, 1}}},
        // 4 at facility 1 is exactly 2 + 2 at facility 2: a tie, which an optimum may use.
        {"a pair at the price of another facility", {2, 2}, {{4}, {2}}, std::nullopt},
        // Facility 1 is the only one for client 2, whatever it costs there.
        {"a client's only pair", {1, 1}, {{0, 900}, {0, X}}, std::nullopt},
        {"the prohibitive cost of a converted file",
         {3000, 3000, 3000},
         {{4, 40000}, {40000, 0}, {1, 40000}},
         Pairs{{1, 1}, {2, 2}, {3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Problem problem(c.fixedCosts, c.costs);
        const std::optional<Problem> reduced = WithoutDominatedPairs(problem);
        ASSERT_EQ(reduced.has_value(), c.kept.has_value());
        if (reduced) {
            EXPECT_EQ(PairsOf(*reduced), *c.kept);
            EXPECT_EQ(reduced->fixedCost(0), c.fixedCosts[0]);
        }
        // With no reduced problem all pairs are kept and the count must be 0; in the last case it
        // is 6 - 3 = 3.
        const std::int64_t kept = reduced ? reduced->pairCount() : problem.pairCount();
        EXPECT_EQ(DominatedPairCount(problem), problem.pairCount() - kept);
    }
}

// For these codes the generated matrix has no pair dear enough to drop, so the result is empty and
// not an equal copy.
TEST(WithoutDominatedPairs, LeavesTheCodesAlone) {
    for (InstanceCode code : {331, 32, -1}) {
        SCOPED_TRACE("code " + std::to_string(code));
        CostMatrix matrix;
        GenerateCostMatrix(code, matrix);
        EXPECT_FALSE(WithoutDominatedPairs(Problem(matrix)).has_value());
    }
}

}  // namespace
}  // namespace uflgen::solver
