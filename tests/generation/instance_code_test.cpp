#include <uflgen/generation/instance_code.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace uflgen {
namespace {

struct CodeCase {
    std::string name;
    std::string text;
    std::optional<InstanceCode> expected;  // nullopt: the text is rejected
};

const CodeCase codeCases[] = {
    {"plain decimal", "331", 331},
    {"leading spaces", "   331", 331},
    {"plus sign", "+331", 331},
    {"leading zero", "0331", 331},
    {"dollar hex", "$14B", 331},
    {"x hex", "x14B", 331},
    {"upper X hex", "X14b", 331},
    {"0x hex lower case", "0x14b", 331},
    {"0X hex", "0X14B", 331},
    {"spaces before hex", "  $14B", 331},
    {"zero", "0", 0},
    {"minus zero", "-0", 0},
    {"plus zero", "+0", 0},
    {"dollar zero", "$0", 0},
    {"negative", "-331", -331},
    {"largest decimal", "2147483647", 2147483647},
    {"largest decimal with leading zeros", "0002147483647", 2147483647},
    {"smallest decimal", "-2147483648", INT32_MIN},
    {"all bits set with dollar", "$FFFFFFFF", -1},
    {"all bits set with 0x", "0xffffffff", -1},
    {"sign bit alone", "$80000000", INT32_MIN},
    {"leading zeros do not count in hex", "$000000001", 1},
    {"ten digits accepted below the limit", "1999999999", 1999999999},

    {"empty", "", std::nullopt},
    {"spaces only", "   ", std::nullopt},
    {"trailing space", "331 ", std::nullopt},
    {"space inside", "33 1", std::nullopt},
    {"lone minus", "-", std::nullopt},
    {"lone plus", "+", std::nullopt},
    {"space after sign", "- 1", std::nullopt},
    {"lone dollar", "$", std::nullopt},
    {"lone 0x", "0x", std::nullopt},
    {"decimal point", "3.5", std::nullopt},
    {"exponent", "1e3", std::nullopt},
    {"sign before dollar", "-$10", std::nullopt},
    {"sign before 0x", "-0x10", std::nullopt},
    {"double sign", "--1", std::nullopt},
    {"sign in the middle", "3-1", std::nullopt},
    {"tab before digits", "\t331", std::nullopt},
    {"letter", "abc", std::nullopt},
    {"hex digit in decimal", "33a", std::nullopt},
    {"non-hex letter in hex", "$14G", std::nullopt},
    {"one above largest", "2147483648", std::nullopt},
    {"one below smallest", "-2147483649", std::nullopt},
    {"accumulator past the digit limit", "21474836470", std::nullopt},
    {"eleven digits", "99999999999", std::nullopt},
    {"nine significant hex digits", "$100000000", std::nullopt},
    {"non-ASCII digit", "\xD9\xA3", std::nullopt},
    {"non-ASCII after digits", "331\xC2\xA0", std::nullopt},
};

TEST(ParseInstanceCode, AcceptsAndRejectsEveryForm) {
    for (const CodeCase& c : codeCases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(ParseInstanceCode(c.text), *c.expected);
            continue;
        }
        try {
            ParseInstanceCode(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + c.text + "' is not a valid integer value");
        }
    }
}

TEST(ParseInstanceCode, MessageQuotesTheTextAsTyped) {
    try {
        ParseInstanceCode(" 331 ");
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "' 331 ' is not a valid integer value");
    }
}

}  // namespace
}  // namespace uflgen
