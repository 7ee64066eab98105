// Every writer on instances of every shape, the degenerate ones included, and each layout that
// uflgen reads back: the same sizes, opening costs and costs. The orlib layout has no mark for an
// unavailable pair, so it writes one at 50000 or more, dearer than any solution takes, and such a
// cost read back counts as unavailable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_reader.h>

namespace uflgen {
namespace {

constexpr ScaledCost X = UnavailablePair;

struct Case {
    std::string name;
    Instance instance;
};

Instance CodeInstance(InstanceCode code, ScaledCost fixedCost) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    Instance instance = InstanceOfMatrix(matrix);
    instance.fixedCosts.assign(instance.fixedCosts.size(), fixedCost);
    return instance;
}

// 2 facilities by 150 clients: facility 1 serves the even clients, facility 2 none.
Instance WiderThanTheNativeDefault() {
    Instance instance{{40, 60}, 150, std::vector<ScaledCost>(300, X), 0};
    for (int client = 2; client <= 150; client += 2) {
        instance.costs[client - 1] = client % 7;
    }
    return instance;
}

std::vector<Case> Cases() {
    return {
        {"no facility and no client", {{}, 0, {}, 0}},
        {"no facility, two clients", {{}, 2, {}, 0}},
        {"two facilities, no client", {{5, 7}, 0, {}, 0}},
        {"1 x 1", {{5}, 1, {3}, 0}},
        {"1 x 1 unavailable", {{5}, 1, {X}, 0}},
        {"one pair among 2 x 3", {{10, 20}, 3, {X, X, X, X, 4, X}, 0}},
        {"decimals and unequal opening costs", {{150, 225}, 2, {50, X, 300, 25}, 2}},
        {"a code's instance", CodeInstance(331, FixedOpeningCost)},
        {"a code's instance at another opening cost", CodeInstance(331, 2500)},
        {"more clients than 100", WiderThanTheNativeDefault()},
    };
}

// value at `from` decimals as units of 10^-to (to >= from).
ScaledCost At(ScaledCost value, int from, int to) {
    return value == X ? X : *TimesPowerOfTen(value, to - from);
}

// The same instance, compared at the decimals of both; a read cost at or above `unavailableMark`
// (0 for none) counts as unavailable.
void ExpectSameInstance(const Instance& written, const Instance& read, ScaledCost unavailableMark) {
    ASSERT_EQ(read.facilityCount(), written.facilityCount());
    ASSERT_EQ(read.clientCount, written.clientCount);
    const int decimals = std::max(written.decimals, read.decimals);
    for (int facility = 0; facility < written.facilityCount(); ++facility) {
        EXPECT_EQ(At(read.fixedCosts[facility], read.decimals, decimals),
                  At(written.fixedCosts[facility], written.decimals, decimals))
            << "facility " << facility + 1;
    }
    const ScaledCost mark = At(unavailableMark, 0, read.decimals);
    for (std::size_t cell = 0; cell < written.costs.size(); ++cell) {
        const ScaledCost cost = read.costs[cell];
        const ScaledCost counted = unavailableMark > 0 && cost != X && cost >= mark ? X : cost;
        EXPECT_EQ(At(counted, read.decimals, decimals),
                  At(written.costs[cell], written.decimals, decimals))
            << "cell " << cell;
    }
}

TEST(RoundTrip, NativeAndOrlibReadBackAsTheSameInstance) {
    const std::pair<InstanceFormat, ScaledCost> layouts[] = {{InstanceFormat::Native, 0},
                                                             {InstanceFormat::Orlib, InfiniteCost}};
    for (const Case& c : Cases()) {
        for (const auto& [format, mark] : layouts) {
            SCOPED_TRACE(c.name + " as " + std::string(FormatName(format)));
            const std::string text = InstanceText(format, c.instance);
            std::vector<std::string> warnings;
            ReadOptions options;
            options.warn = [&](const std::string& message) { warnings.push_back(message); };
            ExpectSameInstance(c.instance, ReadInstanceText(text, "back", options), mark);
            EXPECT_EQ(warnings, std::vector<std::string>{});
        }
    }
}

// The model formats are not read back; their solvers' verdict is in lp_mps_solver_test.
TEST(RoundTrip, TheModelFormatsWriteEveryShapeWhole) {
    const std::pair<InstanceFormat, std::string> ends[] = {{InstanceFormat::Lp, "\nEnd\n"},
                                                           {InstanceFormat::Mps, "\nENDATA\n"}};
    for (const Case& c : Cases()) {
        for (const auto& [format, end] : ends) {
            SCOPED_TRACE(c.name + " as " + std::string(FormatName(format)));
            EXPECT_TRUE(InstanceText(format, c.instance).ends_with(end));
        }
    }
    EXPECT_TRUE(InstanceText(InstanceFormat::Lp, Instance{{5}, 1, {3}, 0})
                    .starts_with("\\ Uncapacitated facility location: 1 facility, 1 client, "
                                 "opening cost 5\n"));
}

}  // namespace
}  // namespace uflgen
