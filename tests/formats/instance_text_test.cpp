// The texts of an instance read from a file: decimals, unequal fixed costs and an unavailable
// pair, written out by hand.

#include <gtest/gtest.h>

#include <stdexcept>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_reader.h>

namespace uflgen {
namespace {

// Facilities opening at 1.50 and 2.25; client 1 at 0.50 or 3.00, client 2 at facility 2 only,
// for 0.25.
Instance SmallInstance() { return {{150, 225}, 2, {50, UnavailablePair, 300, 25}, 2}; }

TEST(InstanceText, WritesAnyInstanceWithItsDecimalsAndFixedCosts) {
    EXPECT_EQ(InstanceText(InstanceFormat::Lp, SmallInstance()),
              "\\ Uncapacitated facility location: 2 facilities, 2 clients, opening costs 1.50 to "
              "2.25\n"
              "Minimize\n"
              " cost: 1.50 open_1 + 2.25 open_2 + 0.50 assign_1_1 + 3.00 assign_2_1 + 0.25 "
              "assign_2_2\n"
              "Subject To\n"
              " serve_1: assign_1_1 + assign_2_1 = 1\n"
              " serve_2: assign_2_2 = 1\n"
              " link_1_1: assign_1_1 - open_1 <= 0\n"
              " link_2_1: assign_2_1 - open_2 <= 0\n"
              " link_2_2: assign_2_2 - open_2 <= 0\n"
              "Binaries\n"
              " open_1 open_2\n"
              "End\n");
    // The unavailable pair at 50000, dearer than any facility's opening and serving.
    EXPECT_EQ(InstanceText(InstanceFormat::Orlib, SmallInstance()),
              "2 2\n2 1.50\n2 2.25\n1\n0.50 3.00\n1\n50000.00 0.25\n");
}

// The header alone means 100 x 100 at 3000: a smaller instance states its sizes, and its opening
// costs, one for all or one a facility on a line with client 0.
TEST(InstanceText, StatesSizesAndOpeningCostsInTheNativeHeader) {
    EXPECT_EQ(InstanceText(InstanceFormat::Native, SmallInstance()),
              "    i    j  g[ij]  -  Facility,  Client, Transportation cost; 2 facilities, 2 "
              "clients, opening costs per facility\r\n"
              "    1    0 1.50\r\n    1    1 0.50\r\n"
              "    2    0 2.25\r\n    2    1 3.00\r\n    2    2 0.25\r\n\r\n");
    Instance threes = SmallInstance();
    threes.fixedCosts = {300000, 300000};
    EXPECT_EQ(InstanceText(InstanceFormat::Native, threes),
              "    i    j  g[ij]  -  Facility,  Client, Transportation cost; 2 facilities, 2 "
              "clients, opening cost 3000.00\r\n"
              "    1    1 0.50\r\n    2    1 3.00\r\n    2    2 0.25\r\n\r\n");
}

// At 18 decimals neither 3000 nor InfiniteCost fits in 64 bits: the writers must not overflow
// on the way to their fixed cost and their cost of an unavailable pair.
TEST(InstanceText, WritesAFileOfEighteenDecimals) {
    const Instance instance =
        ReadInstanceText("1 1\n1 1\n1\n0.000000000000000001\n", "eighteen.txt");
    ASSERT_EQ(instance.decimals, 18);
    EXPECT_EQ(InstanceText(InstanceFormat::Orlib, instance),
              "1 1\n1 1.000000000000000000\n1\n0.000000000000000001\n");
    EXPECT_EQ(InstanceText(InstanceFormat::Native, instance),
              "    i    j  g[ij]  -  Facility,  Client, Transportation cost; 1 facility, 1 client, "
              "opening cost 1.000000000000000000\r\n    1    1 0.000000000000000001\r\n\r\n");
}

TEST(InstanceText, WritesAnUnavailablePairAtEighteenDecimalsAboveTheDearestSolution) {
    // Facilities opening at 1; client 1 at 10^-18 from facility 1, unavailable from facility 2:
    // the whole number above 1 + 10^-18 is 2.
    const Instance instance{
        {1'000'000'000'000'000'000, 1'000'000'000'000'000'000}, 1, {1, UnavailablePair}, 18};
    EXPECT_EQ(InstanceText(InstanceFormat::Orlib, instance),
              "2 1\n1 1.000000000000000000\n1 1.000000000000000000\n1\n"
              "0.000000000000000001 2.000000000000000000\n");
}

}  // namespace
}  // namespace uflgen
