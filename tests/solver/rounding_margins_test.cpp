// Pruning by whole numbers around the rounding margins: a bound one unit below the incumbent
// must not prune, since a solution of that cost may exist, and a bound a margin past it must, at
// any size a bound of scaled decimals may have.

#include "rounding_margins.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace uflgen::solver {
namespace {

// A bound placed at incumbent + units + margins * RoundingMargin(incumbent).
struct PruningCase {
    std::string name;
    double units;
    double margins;
    bool prunes;
    // WholeBound of the bound, less the incumbent.
    double wholeBoundAbove;
};

TEST(Prunes, AtWholeNumbersAndTheirMargins) {
    const std::vector<PruningCase> cases = {
        {"a margin below one unit less", -1, -0.5, false, -1},
        {"one unit less: a better solution may cost that", -1, 0, false, -1},
        {"within the margin above one unit less", -1, 0.5, false, -1},
        {"past the margin above one unit less", -1, 2, true, 0},
        {"within the margin below the incumbent", 0, -0.5, true, 0},
        {"the incumbent", 0, 0, true, 0},
        {"within the margin above the incumbent", 0, 0.5, true, 0},
        {"past the margin above the incumbent", 0, 2, true, 1},
    };
    // Up to the values of scaled decimals: 10^13 units is 10,000 at nine decimals.
    for (Cost incumbent :
         {Cost{1}, Cost{45'126}, Cost{1'000'000}, Cost{1'000'000'000}, Cost{10'000'000'000'000}}) {
        const double margin = RoundingMargin(static_cast<double>(incumbent));
        for (const auto& c : cases) {
            SCOPED_TRACE("incumbent " + std::to_string(incumbent) + ", " + c.name);
            const double bound = static_cast<double>(incumbent) + c.units + c.margins * margin;
            EXPECT_EQ(Prunes(bound, incumbent), c.prunes);
            EXPECT_EQ(WholeBound(bound) - static_cast<double>(incumbent), c.wholeBoundAbove);
        }
        SCOPED_TRACE("incumbent " + std::to_string(incumbent));
        EXPECT_TRUE(Prunes(PruningTarget(incumbent), incumbent));
        EXPECT_FALSE(Prunes(PruningTarget(incumbent) - 1.5 * margin, incumbent));
    }
}

TEST(WholeBound, KeepsInfinity) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(WholeBound(infinity), infinity);
    EXPECT_TRUE(Prunes(infinity, 45'126));
}

// A covering bound placed at count + units + margins * CountMargin.
struct CountCase {
    std::string name;
    double units;
    double margins;
    int countAbove;  // WholeCount of the bound, less the count
};

TEST(WholeCount, AtWholeNumbersAndTheMargin) {
    const std::vector<CountCase> cases = {
        {"one less", -1, 0, -1},
        {"within the margin above one less", -1, 0.5, -1},
        {"past the margin above one less", -1, 2, 0},
        {"within the margin below the count", 0, -0.5, 0},
        {"the count", 0, 0, 0},
        {"within the margin above the count", 0, 0.5, 0},
        {"past the margin above the count", 0, 2, 1},
    };
    for (int count : {1, 15, 1000}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("count " + std::to_string(count) + ", " + c.name);
            EXPECT_EQ(WholeCount(count + c.units + c.margins * CountMargin) - count, c.countAbove);
        }
        SCOPED_TRACE("count " + std::to_string(count));
        EXPECT_EQ(WholeCount(LeastBoundProving(count)), count);
        EXPECT_EQ(WholeCount(LeastBoundProving(count) - 1.5 * CountMargin), count - 1);
    }
}

}  // namespace
}  // namespace uflgen::solver
