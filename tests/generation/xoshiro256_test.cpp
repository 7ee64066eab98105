#include <uflgen/generation/xoshiro256.h>

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace uflgen {
namespace {

// The first output of SplitMix64 from state 0, by its published steps:
//   state      = 0 + 0x9E3779B97F4A7C15           = 0x9E3779B97F4A7C15
//   z ^ z>>30                                     = 0x9E3779BB07979AF0
//   * 0xBF58476D1CE4E5B9 (mod 2^64)               = 0x6F68261B57E7A770
//   z ^ z>>27                                     = 0x6F682616BAE3641A
//   * 0x94D049BB133111EB (mod 2^64)               = 0xE220A838BF5C9DDE
//   z ^ z>>31                                     = 0xE220A8397B1DCDAF
TEST(SplitMix64, GivesThePublishedStreamFromZero) {
    SplitMix64 source(0);
    EXPECT_EQ(source.Next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(source.Next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(source.Next(), 0x06C45D188009454Fu);
    EXPECT_EQ(source.Next(), 0xF88BB8A8724C81ECu);
}

// xoshiro's state is SplitMix64's first four outputs, and its first output is made from the
// second word alone: s1 * 5 = 0x285B1815289EFDC4, rotated left by 7 = 0x2D8C0A944F7EE214,
// * 9 = 0x99EC5F36CB75F2B4.
TEST(Xoshiro256StarStar, IsSeededThroughSplitMix64AndGivesThePublishedStream) {
    Xoshiro256StarStar source(0);
    const std::array<std::uint64_t, 4> seeded = {0xE220A8397B1DCDAF, 0x6E789E6AA1B965F4,
                                                 0x06C45D188009454F, 0xF88BB8A8724C81EC};
    EXPECT_EQ(source.state(), seeded);
    EXPECT_EQ(source.Next(), 0x99EC5F36CB75F2B4u);
    EXPECT_EQ(source.Next(), 0xBF6E1F784956452Au);
    EXPECT_EQ(source.Next(), 0x1A5F849D4933E6E0u);
}

// With the bound 3 * 2^62, 2^64 mod bound is 2^62 and the low half of x * bound is
// (3x mod 4) * 2^62. The first output ends in binary 00, so its low half is 0 and it is
// dropped; the second ends in 10, its low half is 2^63 and it is taken: floor(3x / 4).
TEST(Xoshiro256StarStar, BelowDropsTheDrawsThatWouldBiasIt) {
    Xoshiro256StarStar source(0);
    EXPECT_EQ(source.Below(0xC000000000000000), 0x8F92979A3700B3DFu);
    EXPECT_EQ(source.Next(), 0x1A5F849D4933E6E0u) << "two draws taken, no more";
}

TEST(Xoshiro256StarStar, BelowAndBetweenStayInTheirRangesAndReachBothEnds) {
    struct Case {
        std::int64_t lowest;
        std::int64_t highest;
    };
    for (Case range : {Case{0, 0}, Case{0, 1}, Case{5, 9}, Case{1000, 1002}}) {
        SCOPED_TRACE(std::to_string(range.lowest) + ".." + std::to_string(range.highest));
        Xoshiro256StarStar source(7);
        std::set<std::int64_t> seen;
        for (int draw = 0; draw < 200; ++draw) {
            seen.insert(source.Between(range.lowest, range.highest));
        }
        EXPECT_EQ(*seen.begin(), range.lowest);
        EXPECT_EQ(*seen.rbegin(), range.highest);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(range.highest - range.lowest + 1));
    }
    Xoshiro256StarStar one(7);
    Xoshiro256StarStar other(7);
    EXPECT_EQ(one.Below(1), 0u);
    other.Next();
    EXPECT_EQ(one.state(), other.state()) << "a bound of 1 still takes its draw";
}

}  // namespace
}  // namespace uflgen
