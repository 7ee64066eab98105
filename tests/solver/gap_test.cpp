// The gap that a solve's records and status line carry: how far the value lies above the bound,
// in percent of the bound.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <uflgen/solver/result_json.h>
#include <uflgen/solver/solver.h>

namespace uflgen::solver {
namespace {

TEST(GapPercent, IsTheValueAboveTheBoundInPercentOfTheBound) {
    struct Case {
        std::string name;
        std::optional<Cost> value;
        Cost bound;
        std::optional<double> gap;
    };
    const Case cases[] = {
        {"proven", 45126, 45126, 0.0},
        {"a percent above", 101, 100, 1.0},
        {"twice the bound", 200, 100, 100.0},
        {"no solution found", std::nullopt, 100, std::nullopt},
        {"a bound of 0 below a value", 5, 0, std::nullopt},
        {"an optimum of 0", 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GapPercent(c.value, c.bound), c.gap);
    }
}

TEST(SolveResultJson, CarriesTheGapToFourDecimalsAndNullWhereThereIsNone) {
    SolveResult stopped;
    stopped.status = SolveStatus::TimeLimit;
    stopped.value = 276166;
    stopped.lowerBound = 273349;
    SolveResult infeasible;
    infeasible.status = SolveStatus::Infeasible;
    infeasible.unservedClients = {3};
    SolveResult none;  // stopped before any solution
    const auto gap = [](const SolveResult& result, int decimals) {
        return nlohmann::json::parse(SolveResultJson(InstanceCode{1}, result, decimals))["gap_percent"];
    };
    EXPECT_EQ(gap(stopped, 0), 1.0306);
    EXPECT_EQ(gap(stopped, 3), 1.0306);  // a share, the same in any unit
    EXPECT_TRUE(gap(infeasible, 0).is_null());
    EXPECT_TRUE(gap(none, 0).is_null());
}

}  // namespace
}  // namespace uflgen::solver
