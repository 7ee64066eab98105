/*
 * Checks how a CodeList turns texts into codes, how it numbers them and which texts it refuses. An
 * item is one code or a range "first..last" with both ends included; the items' codes follow one
 * another in the order given, repeats included. Spelled turns a short list into a vector for
 * comparison, while the list of all codes is probed by index.
 */
#include <uflgen/series/code_list.h>

#include <gtest/gtest.h>

#include <uflgen/series/series_error.h>

#include "series/spelled_codes.h"

namespace uflgen {
namespace {

TEST(CodeList, ItemsAndRangesInTheOrderGiven) {
    struct Case {
        std::string name;
        std::vector<std::string> items;
        std::vector<InstanceCode> codes;
    };
    // Hexadecimal is read as a 32-bit pattern, so $FFFFFFFE is -2 and "$FFFFFFFE..x1" gives the
    // four codes -2 to 1.
    const Case cases[] = {
        {"one code in every syntax",
         {"331", "  331", "+331", "0331", "$14B", "x14B", "0x14b"},
         {331, 331, 331, 331, 331, 331, 331}},
        {"a range through zero", {"-2..2"}, {-2, -1, 0, 1, 2}},
        {"a range of one", {"7..7"}, {7}},
        {"hexadecimal ends", {"$FFFFFFFE..x1"}, {-2, -1, 0, 1}},
        {"the top of the codes", {"2147483646..$7FFFFFFF"}, {2147483646, 2147483647}},
        {"the bottom of the codes", {"-2147483648..-2147483647"}, {INT32_MIN, INT32_MIN + 1}},
        {"items keep their order", {"3", "-1..1", "$14B", "3"}, {3, -1, 0, 1, 331, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Spelled(CodeList(c.items)), c.codes);
    }
}

TEST(CodeList, TheWholeRangeIsNotSpelledOut) {
    const CodeList list({"-1", "-2147483648..2147483647", "5"});
    // 1 + 2^32 + 1 codes, a count that needs 64 bits. The range starts at index 1, so index 1 +
    // 2^31 is INT32_MIN + 2^31 = 0 and index 2^32 is its last code.
    EXPECT_EQ(list.size(), (std::uint64_t{1} << 32) + 2);
    EXPECT_EQ(list[0], -1);
    EXPECT_EQ(list[1], INT32_MIN);
    EXPECT_EQ(list[1 + (std::uint64_t{1} << 31)], 0);
    EXPECT_EQ(list[std::uint64_t{1} << 32], INT32_MAX);
    EXPECT_EQ(list[(std::uint64_t{1} << 32) + 1], 5);
}

// Each code knows its item, in a slice too, so that what an item says besides its codes can be
// found for every code of a part of the list.
TEST(CodeList, EveryCodeKnowsItsItem) {
    const CodeList list({"7", "-1..1", "$14B", "2..3"});
    const std::vector<std::size_t> items = {0, 1, 1, 1, 2, 3, 3};
    // Stops the test on a wrong size, since the loop indexes items by the list's size.
    ASSERT_EQ(list.size(), items.size());
    for (std::uint64_t index = 0; index < list.size(); ++index) {
        EXPECT_EQ(list.ItemOf(index), items[index]) << "index " << index;
    }
    // The end is exclusive: indexes 2 to 5 of 7, -1, 0, 1, 331, 2, 3. The slice cuts into two
    // ranges, and its codes keep the item numbers of the whole list instead of counting from 0
    // again.
    const CodeList slice = list.Slice(2, 6);
    EXPECT_EQ(Spelled(slice), (std::vector<InstanceCode>{0, 1, 331, 2}));
    EXPECT_EQ((std::vector<std::size_t>{slice.ItemOf(0), slice.ItemOf(1), slice.ItemOf(2),
                                        slice.ItemOf(3)}),
              (std::vector<std::size_t>{1, 1, 2, 3}));

    CodeList built;
    // The second argument is the item number the codes will report. The caller chooses it, and it
    // need not rise: 4 comes before 2 here.
    built.Append({5, 6}, 4);
    built.Append(ParseCodeRange("-1"), 2);
    EXPECT_EQ(Spelled(built), (std::vector<InstanceCode>{5, 6, -1}));
    EXPECT_EQ(built.ItemOf(1), 4u);
    EXPECT_EQ(built.ItemOf(2), 2u);
}

TEST(CodeList, BadItems) {
    struct Case {
        std::string item;
        bool seriesError;  // else EConvertError, the window's own
        std::string message;
    };
    const std::string beyond =
        " the signed 32-bit range of codes -2147483648 .. 2147483647 ($0 .. $FFFFFFFF in "
        "hexadecimal)";
    // A range is split at its first "..", so "1...3" leaves ".3" and "1..2..3" leaves "2..3" as
    // the second end. The ends are compared as signed codes, which makes "0..$FFFFFFFF" reversed,
    // 0 being above -1. Only a well-formed number can be outside the range: "2147483648 " ends in
    // a space and so gets the plain conversion message.
    const Case cases[] = {
        {"33 1", false, "'33 1' is not a valid integer value"},
        {"331 ", false, "'331 ' is not a valid integer value"},
        {"", false, "'' is not a valid integer value"},
        {"3.5", false, "'3.5' is not a valid integer value"},
        {"1-5", false, "'1-5' is not a valid integer value"},
        {"10..5", true, "range '10..5' is reversed: 10 is above 5"},
        {"0..$FFFFFFFF", true, "range '0..$FFFFFFFF' is reversed: 0 is above -1"},
        {"1..", true, "range '1..': '' is not a valid integer value"},
        {"..1", true, "range '..1': '' is not a valid integer value"},
        {"1...3", true, "range '1...3': '.3' is not a valid integer value"},
        {"1..2..3", true, "range '1..2..3': '2..3' is not a valid integer value"},
        {"1 .. 3", true, "range '1 .. 3': '1 ' is not a valid integer value"},
        {"2147483648", true, "'2147483648' is outside" + beyond},
        {" -2147483649", true, "' -2147483649' is outside" + beyond},
        {"+99999999999", true, "'+99999999999' is outside" + beyond},
        {"$100000000", true, "'$100000000' is outside" + beyond},
        {"0X123456789", true, "'0X123456789' is outside" + beyond},
        {"0..x1FFFFFFFF", true, "range '0..x1FFFFFFFF': 'x1FFFFFFFF' is outside" + beyond},
        {"2147483648 ", false, "'2147483648 ' is not a valid integer value"},
        {"$1G", false, "'$1G' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.item + "'");
        try {
            // The first item is valid, so the refusal must come from the second, and the message
            // must name that one alone.
            CodeList({"1", c.item});
            ADD_FAILURE() << "accepted";
        } catch (const SeriesError& error) {
            EXPECT_TRUE(c.seriesError);
            EXPECT_EQ(error.what(), c.message);
        } catch (const EConvertError& error) {
            EXPECT_FALSE(c.seriesError);
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace uflgen
