#include <uflgen/formats/instance_reader.h>

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace uflgen {
namespace {

constexpr ScaledCost X = UnavailablePair;

struct GoodCase {
    std::string name;
    std::string text;
    std::optional<InputFormat> format;
    const char* fixedCost;  // nullptr for none
    int facilities;
    int clients;
    int decimals;
    std::vector<ScaledCost> fixedCosts;  // the first ones
    // {facility, client, cost} checked; the pairs not listed here are not checked.
    std::vector<std::tuple<int, int, ScaledCost>> costs;
};

TEST(ReadInstanceText, ReadsGoodFilesExactly) {
    const std::vector<GoodCase> cases = {
        {"native with the header, CR LF and a facility beyond 100",
         "       i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n"
         "    1    4   1\r\n  101    2   3\r\n\r\n",
         std::nullopt,
         nullptr,
         101,
         100,
         0,
         {3000, 3000},
         {{1, 4, 1}, {101, 2, 3}, {1, 1, X}, {2, 4, X}}},
        {"native without the header, decimals and a fixed cost",
         "1 1 0.5\n2 150 1.25\n",
         std::nullopt,
         "10.5",
         100,
         150,
         2,
         {1050, 1050},
         {{1, 1, 50}, {2, 150, 125}, {2, 1, X}}},
        {"a native file of the header alone, as written for no available pair",
         "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n\r\n",
         std::nullopt,
         nullptr,
         100,
         100,
         0,
         {3000},
         {{1, 1, X}, {100, 100, X}}},
        // Demands 5, 1 and 7 are ignored; trailing zeros do not count as decimals.
        {"orlib with a capacity word, wrapped costs and OR-Library's decimals",
         " 2 3 \n 10 7500. \n capacity .50000 \n 5 1.5 \n 2 \n 1\n0 3.\n7 10 .00000\n",
         std::nullopt,
         nullptr,
         2,
         3,
         1,
         {75000, 5},
         {{1, 1, 15}, {2, 1, 20}, {1, 2, 0}, {2, 2, 30}, {1, 3, 100}, {2, 3, 0}}},
        {"orlib as uflgen-cli show writes it",
         "1 1\n100 3000\n1\n4\n",
         std::nullopt,
         nullptr,
         1,
         1,
         0,
         {3000},
         {{1, 1, 4}}},
        {"a file told to be orlib",
         "1 2\n100 3000\n1\n4\n1\n0\n",
         InputFormat::Orlib,
         nullptr,
         1,
         2,
         0,
         {3000},
         {{1, 1, 4}, {1, 2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadOptions options{c.format};
        if (c.fixedCost != nullptr) {
            options.fixedCost = c.fixedCost;
        }
        const Instance instance = ReadInstanceText(c.text, "t.txt", options);
        ASSERT_EQ(instance.facilityCount(), c.facilities);
        ASSERT_EQ(instance.clientCount, c.clients);
        EXPECT_EQ(instance.decimals, c.decimals);
        for (std::size_t i = 0; i < c.fixedCosts.size(); ++i) {
            EXPECT_EQ(instance.fixedCosts[i], c.fixedCosts[i]) << "facility " << i + 1;
        }
        for (const auto& [facility, client, cost] : c.costs) {
            EXPECT_EQ(instance.cost(facility, client), cost)
                << "facility " << facility << ", client " << client;
        }
    }
}

struct BadCase {
    std::string name;
    std::string text;
    std::optional<InputFormat> format;
    std::string message;
};

TEST(ReadInstanceText, NamesTheFileTheLineAndWhatWasExpected) {
    const std::string header = "i j g[ij]\n";
    const std::string orlib1x1 = "1 1\n100 3000\n1\n";
    const std::vector<BadCase> cases = {
        {"native: a cost that is no decimal",
         header + "1 4 x\n",
         {},
         "t.txt:2: expected a cost (a decimal such as 7500. or 6739.725), found 'x'"},
        {"native: a negative cost",
         header + "1 4 -1\n",
         {},
         "t.txt:2: expected a cost, which may not be negative, found '-1'"},
        {"native: an exponent",
         header + "1 4 1e3\n",
         {},
         "t.txt:2: expected a cost (a decimal such as 7500. or 6739.725), found '1e3'"},
        {"native: facility 0",
         header + "0 4 1\n",
         {},
         "t.txt:2: expected a facility number (1 or more), found '0'"},
        {"native: a client that is no number",
         header + "1 four 1\n",
         {},
         "t.txt:2: expected a client number (1 or more), found 'four'"},
        {"native: two words",
         header + "1 4 1\n1 4\n",
         {},
         "t.txt:3: expected a line 'facility client cost' of three numbers, found '4'"},
        {"native: four words",
         header + "1 4 1 1\n",
         {},
         "t.txt:2: expected a line 'facility client cost' of three numbers, found '1'"},
        {"native: a pair twice",
         header + "1 4 1\n2 4 1\n1 4 2\n",
         {},
         "t.txt:4: facility 1 and client 4 are listed already, at line 2"},
        {"native: more digits than 64 bits hold",
         header + "1 1 99999999999999999999\n",
         {},
         "t.txt:2: expected a cost of at most 18 digits, found '99999999999999999999'"},
        {"native: a cost that overflows at the file's decimals",
         header + "1 1 9000000000000000000\n1 2 0.5\n",
         {},
         "t.txt:2: a cost too large to hold exactly in 64 bits at the 1 decimals the file's "
         "costs need"},
        {"native: costs that add up beyond 64 bits",
         header + "1 1 3000000000000000000\n",
         {},
         "t.txt: the costs are too large to add up exactly: a solution may cost more than "
         "2305843009213693951"},
        {"native: more pairs than an instance may hold",
         header + "100000 100000 1\n",
         {},
         "t.txt: 100000 facilities by 100000 clients are more than the 100000000 pairs an "
         "instance may hold"},
        {"an empty file", "", {}, "t.txt: the file is empty"},
        {"native: the last line cut short",
         header + "1 4 1\n2 4 3",
         {},
         "t.txt:3: the last line has no line end: the file looks cut short"},
        {"orlib: the last line cut short",
         orlib1x1 + "4",
         InputFormat::Orlib,
         "t.txt:4: the last line has no line end: the file looks cut short"},
        {"orlib: the file ends early",
         "2 3\n10 7500.\n",
         {},
         "t.txt:2: expected the capacity of facility 2, found the end of the file"},
        {"orlib: a capacity that is no number",
         "1 1\nbig 3000\n1\n4\n",
         {},
         "t.txt:2: expected the capacity of facility 1 (a number or the word capacity), found "
         "'big'"},
        {"orlib: a negative fixed cost",
         "1 1\n100 -3000\n1\n4\n",
         {},
         "t.txt:2: expected the fixed cost of facility 1, which may not be negative, found "
         "'-3000'"},
        {"orlib: a cost that is no decimal",
         orlib1x1 + "4,5\n",
         {},
         "t.txt:4: expected the cost of client 1 from facility 1 (a decimal such as 7500. or "
         "6739.725), found '4,5'"},
        {"orlib: words after the last client",
         orlib1x1 + "4\n5\n",
         {},
         "t.txt:5: expected the end of the file after the costs of client 1, found '5'"},
        {"orlib: sizes beyond an instance",
         "100000 100000\n",
         {},
         "t.txt:1: 100000 facilities by 100000 clients are more than the 100000000 pairs an "
         "instance may hold"},
        {"a native file told to be orlib", header + "1 1 1\n", InputFormat::Orlib,
         "t.txt:1: expected the number of facilities (a whole number), found 'i'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadInstanceText(c.text, "t.txt", {c.format});
            ADD_FAILURE() << "read without an error";
        } catch (const InstanceReadError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ReadInstanceText, RefusesAFixedCostThatIsNoDecimalOrComesWithAnOrlibFile) {
    EXPECT_THROW(ReadInstanceText("1 1 1\n", "t.txt", {std::nullopt, "3,000"}),
                 std::invalid_argument);
    EXPECT_THROW(ReadInstanceText("1 1\n100 3000\n1\n4\n", "t.txt", {std::nullopt, "3000"}),
                 std::invalid_argument);
}

TEST(ReadInstanceFile, NamesAFileItCannotRead) {
    try {
        ReadInstanceFile("no such folder/no such file.txt");
        ADD_FAILURE() << "read without an error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(std::string(error.what()),
                  "cannot read 'no such folder/no such file.txt': No such file or directory");
    }
}

}  // namespace
}  // namespace uflgen
