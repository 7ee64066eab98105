// Instances read from files: OR-Library's, whose published optima are decimals, and the texts
// of a code, which must give the code's own optimum.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/instance_file.h>
#include <uflgen/solver/solver.h>

#include "enumeration.h"
#include "instance_facts.h"

namespace uflgen::solver {
namespace {

struct PublishedOptimum {
    std::string file;
    std::string optimum;  // as OR-Library publishes it, rounded to three decimals
};

// The value rounded half up to three decimals, in the text OR-Library prints.
std::string ThreeDecimals(Cost value, int decimals) {
    if (decimals <= 3) {
        return DecimalText(value, decimals) + std::string(3 - decimals, '0');
    }
    Cost divisor = 1;
    for (int place = 3; place < decimals; ++place) {
        divisor *= 10;
    }
    return DecimalText((value + divisor / 2) / divisor, 3);
}

TEST(SolveFile, ProvesThePublishedOptimaOfOrLibrary) {
    const std::vector<PublishedOptimum> cases = {
        {"cap71", "932615.750"},  {"cap72", "977799.400"},  {"cap73", "1010641.450"},
        {"cap74", "1034976.975"}, {"cap101", "796648.438"}, {"cap102", "854704.200"},
        {"cap103", "893782.113"}, {"cap104", "928941.750"}, {"cap131", "793439.563"},
        {"cap132", "851495.325"}, {"cap133", "893076.713"}, {"cap134", "928941.750"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Instance instance =
            ReadInstanceFile(std::string(UFLGEN_TEST_DATA) + "/orlib/" + c.file + ".txt");
        const SolveResult result = Solve(Problem(instance));
        ASSERT_EQ(result.status, SolveStatus::Optimal);
        ASSERT_TRUE(result.value.has_value());
        EXPECT_EQ(ThreeDecimals(*result.value, instance.decimals), c.optimum);
        EXPECT_EQ(result.lowerBound, *result.value);
        EXPECT_EQ(EvaluateOpenSet(instance, result.openFacilities), result.value);
    }
}

TEST(SolveFile, ReadsCap71AsPublished) {
    const Instance instance = ReadInstanceFile(std::string(UFLGEN_TEST_DATA) + "/orlib/cap71.txt");
    ASSERT_EQ(instance.facilityCount(), 16);
    ASSERT_EQ(instance.clientCount, 50);
    // The costs need four decimals: the fifth is always 0 in the file.
    ASSERT_EQ(instance.decimals, 4);
    EXPECT_EQ(instance.fixedCosts[0], 75'000'000);  // 7500.
    EXPECT_EQ(instance.fixedCosts[10], 0);          // facility 11 opens for 0.
    EXPECT_EQ(instance.cost(1, 1), 67'397'250);     // 6739.72500
    EXPECT_EQ(instance.cost(16, 2), 28'383'750);    // 2838.37500, the last of client 2's
}

// The native file holds the code's instance as it is; the orlib text lists the unavailable
// pairs at InfiniteCost, which no optimum of a feasible code uses.
TEST(SolveFile, TheTextsOfACodeReadBackGiveItsOptimum) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    EXPECT_EQ(ReadInstanceText(InstanceFileText(matrix), "331.txt").costs,
              InstanceOfMatrix(matrix).costs);
    const Instance orlib = ReadInstanceText(OrlibText(matrix), "331.orlib");
    ASSERT_EQ(orlib.facilityCount(), FacilityCount);
    EXPECT_EQ(orlib.cost(1, 1), InfiniteCost);
    SolveOptions options;
    options.threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    const SolveResult result = Solve(Problem(orlib), options);
    EXPECT_EQ(result.status, SolveStatus::Optimal);
    EXPECT_EQ(result.value, OptimumOf331);
    EXPECT_EQ(CostFromMatrix(331, result.openFacilities), OptimumOf331);
}

}  // namespace
}  // namespace uflgen::solver
