#include <uflgen/generation/instance_code.h>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace uflgen {
namespace {

// The table of texts that the Python module's tests read as well: each with its code, or with
// the whole message that refuses it.
nlohmann::json CodeCases() {
    std::ifstream in(UFLGEN_TEST_DATA "/instance_codes.json");
    return nlohmann::json::parse(in);
}

TEST(ParseInstanceCode, AcceptsAndRejectsEveryForm) {
    const nlohmann::json cases = CodeCases();
    ASSERT_GT(cases.size(), 50u);
    for (const nlohmann::json& c : cases) {
        SCOPED_TRACE(c["name"].get<std::string>());
        const std::string text = c["text"];
        if (c.contains("code")) {
            EXPECT_EQ(ParseInstanceCode(text), c["code"].get<InstanceCode>());
            continue;
        }
        try {
            ParseInstanceCode(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), c["message"].get<std::string>());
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
