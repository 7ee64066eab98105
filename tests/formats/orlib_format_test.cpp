/*
 * Checks the plain-number layout that OrlibText writes, in two ways. ReadOrlib takes the text as a
 * stream of numbers, blind to line breaks, and the first test compares what comes back with the
 * generated matrix. The second test splits one text with TextLines and pins what such a reader
 * cannot notice: which line holds which number, the line ends and the spaces.
 */
#include <uflgen/formats/orlib_format.h>

#include <gtest/gtest.h>

#include <sstream>

#include "text_lines.h"

namespace uflgen {
namespace {

// What a program written against the OR-Library files reads: whitespace-separated numbers.
struct OrlibInstance {
    int facilities = 0;
    int clients = 0;
    std::vector<std::pair<int, int>> capacityAndFixedCost;
    std::vector<int> demands;
    CostMatrix costs;
    // True only if each number could be read and nothing but whitespace follows the last cost.
    bool endsAfterLastCost = false;
};

OrlibInstance ReadOrlib(const std::string& text) {
    std::istringstream in(text);
    OrlibInstance instance;
    in >> instance.facilities >> instance.clients;
    for (int facility = 1; facility <= instance.facilities; ++facility) {
        int capacity = 0;
        int fixedCost = 0;
        in >> capacity >> fixedCost;
        instance.capacityAndFixedCost.emplace_back(capacity, fixedCost);
    }
    for (int client = 1; client <= instance.clients; ++client) {
        int demand = 0;
        in >> demand;
        instance.demands.push_back(demand);
        // The file goes client by client, with the costs of the facilities inside, while the
        // matrix is addressed facility first.
        for (int facility = 1; facility <= instance.facilities; ++facility) {
            in >> instance.costs.cost(facility, client);
        }
    }
    std::string rest;
    // The failure state has to be tested before the extra read, which is meant to fail at the end
    // of the text and would set it.
    instance.endsAfterLastCost = !in.fail() && !(in >> rest);
    return instance;
}

TEST(OrlibFormat, ReadsBackAsTheMatrix) {
    CostMatrix matrix;
    for (InstanceCode code : {INT32_MIN, -1, 0, 32, 331, 0x14b0000}) {
        SCOPED_TRACE("code " + std::to_string(code));
        GenerateCostMatrix(code, matrix);
        const OrlibInstance instance = ReadOrlib(OrlibText(matrix));
        ASSERT_TRUE(instance.endsAfterLastCost);
        EXPECT_EQ(instance.facilities, 100);
        EXPECT_EQ(instance.clients, 100);
        EXPECT_EQ(instance.capacityAndFixedCost,
                  (std::vector<std::pair<int, int>>(100, {100, 3000})));
        EXPECT_EQ(instance.demands, std::vector<int>(100, 1));
        EXPECT_TRUE(instance.costs == matrix);
    }
}

TEST(OrlibFormat, LayoutOfCode331) {
    CostMatrix matrix;
    GenerateCostMatrix(331, matrix);
    const std::string text = OrlibText(matrix);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n"));
    // 1201 lines for 100 facilities and 100 clients.
    const auto lines = TextLines(text);
    // The counts, a line per facility, then per client its demand and ten lines of ten costs.
    ASSERT_EQ(lines.size(), 1u + 100 + 100 * (1 + 10));
    EXPECT_EQ(lines[0], "100 100");
    EXPECT_EQ(lines[1], "100 3000");
    EXPECT_EQ(lines[100], "100 3000");
    // Facility 1 serves client 4 at cost 1 and client 8 at cost 0; facility 100's last client
    // is 90, at cost 0.
    const auto clientBlock = [](int client) { return 101 + (client - 1) * 11; };
    // Client 4's block starts at index 101 + 3 * 11 = 134 with its demand; index 135 holds its
    // costs from facilities 1 to 10.
    EXPECT_EQ(lines[clientBlock(4)], "1");
    EXPECT_TRUE(lines[clientBlock(4) + 1].starts_with("1 50000 ")) << lines[clientBlock(4) + 1];
    EXPECT_TRUE(lines[clientBlock(8) + 1].starts_with("0 50000 ")) << lines[clientBlock(8) + 1];
    // The tenth cost line covers facilities 91 to 100, so its last number is facility 100's.
    EXPECT_TRUE(lines[clientBlock(90) + 10].ends_with(" 0")) << lines[clientBlock(90) + 10];
    // Nine spaces are just the gaps between ten costs, which leaves none for padding.
    EXPECT_EQ(
        std::count(lines[clientBlock(90) + 10].begin(), lines[clientBlock(90) + 10].end(), ' '), 9);
}

}  // namespace
}  // namespace uflgen
