/*
 * Pins the random sequence to exact states and draws, for separate RandomSource objects and for
 * the process-wide functions. Each draw first steps the state to state * 134775813 + 1 (mod 2^32)
 * and then scales the new state to the range asked for.
 */
#include <uflgen/generation/random_source.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace uflgen {
namespace {

std::vector<std::uint32_t> States(InstanceCode code, int count) {
    RandomSource source;
    source.Seed(code);
    std::vector<std::uint32_t> states;
    for (int i = 0; i < count; ++i) {
        source.NextUniform();
        // Read after the draw, so the seed itself is not in the list.
        states.push_back(source.state());
    }
    return states;
}

TEST(RandomSource, FirstDrawsOfCode331AreClient39WithCost3) {
    SeedRandom(331);
    EXPECT_EQ(NextIndex(100), 38);
    EXPECT_EQ(NextIndex(5), 3);
}

TEST(RandomSource, DrawsComeFromTheSteppedState) {
    RandomSource source;
    source.Seed(0);
    // State 0 steps to 1, and 1 / 2^32 is the value drawn.
    EXPECT_EQ(source.NextUniform(), std::ldexp(1.0, -32));
    EXPECT_EQ(source.state(), 1u);
}

TEST(RandomSource, StateAfterSeedingIsTheCodesBitPattern) {
    RandomSource source;
    source.Seed(-1);
    EXPECT_EQ(source.state(), 0xFFFFFFFFu);
    source.Seed(INT32_MIN);
    EXPECT_EQ(source.state(), 0x80000000u);
}

TEST(RandomSource, CodeZeroIsCodeOneWithOneExtraValueInFront) {
    auto zero = States(0, 1001);
    auto one = States(1, 1000);
    EXPECT_EQ(std::vector<std::uint32_t>(zero.begin() + 1, zero.end()), one);
}

TEST(RandomSource, LargestStateGivesTheLastIndexNeverN) {
    // 1298181734 * 134775813 + 1 = 0xFFFFFFFF (mod 2^32).
    RandomSource source;
    source.Seed(1298181734);
    // Copied before the draw, so that the same step can be repeated with another bound.
    RandomSource copy = source;
    EXPECT_EQ(source.NextIndex(100), 99);
    EXPECT_EQ(source.state(), 0xFFFFFFFFu);
    EXPECT_EQ(copy.NextIndex(5), 4);
    EXPECT_LT(RandomSource(copy).NextUniform(), 1.0);
}

TEST(RandomSource, ProcessWideFunctionsShareOneState) {
    SeedRandom(331);
    NextUniform();
    EXPECT_EQ(GlobalRandomSource.state(), States(331, 1).front());
    NextIndex(100);
    EXPECT_EQ(GlobalRandomSource.state(), States(331, 2).back());
}

}  // namespace
}  // namespace uflgen
