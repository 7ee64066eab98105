#include <uflgen/solver/evaluation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace uflgen::solver {
namespace {

constexpr std::int32_t X = InfiniteCost;

// Fixed costs 5, 7 and 1; client 3 has facility 2 only, client 1 costs the same at 1 and 3.
Problem HandProblem() { return Problem({5, 7, 1}, {{2, 4, X}, {9, 1, 3}, {2, X, X}}); }

TEST(Evaluate, CostsASetOfOpenFacilitiesByHand) {
    struct Case {
        std::string name;
        std::vector<int> open;
        std::optional<Cost> value;
        std::vector<int> assignment;
        std::vector<int> unserved;
    };
    const std::vector<Case> cases = {
        // 7 + 1 fixed, client 1 at 2 from facility 3, clients 2 and 3 at 1 and 3 from 2.
        {"two facilities", {3, 2}, 14, {3, 2, 2}, {}},
        // 5 + 7 + 1 fixed; client 1 ties at 1 and 3 and goes to the lower number.
        {"all three", {1, 2, 3}, 19, {1, 2, 2}, {}},
        {"client 3 unserved", {1, 3}, std::nullopt, {1, 1, 0}, {3}},
        {"nothing open", {}, std::nullopt, {0, 0, 0}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation evaluation = Evaluate(HandProblem(), c.open);
        EXPECT_EQ(evaluation.value, c.value);
        EXPECT_EQ(evaluation.assignment, c.assignment);
        EXPECT_EQ(evaluation.unservedClients, c.unserved);
        EXPECT_TRUE(std::ranges::is_sorted(evaluation.openFacilities));
    }
}

TEST(Evaluate, RefusesFacilitiesOutsideTheProblemOrListedTwice) {
    for (const std::vector<int>& open : {std::vector{0}, std::vector{4}, std::vector{2, 1, 2}}) {
        EXPECT_THROW(Evaluate(HandProblem(), open), std::invalid_argument);
    }
}

}  // namespace
}  // namespace uflgen::solver
