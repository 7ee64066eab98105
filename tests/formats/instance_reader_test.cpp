/*
 * Feeds the reader texts in the layouts native, orlib and table and checks the instance or the
 * exact message that comes back. The tables of cases go through ReadInstanceText under the name
 * t.txt, so they need no file. A fault in the text arrives as an InstanceReadError, a fixed cost
 * that does not go with the text as std::invalid_argument, and a missing file as
 * std::system_error. Doubts that do not stop a read go to the warn callback of the options. The
 * tests of ReadInstanceFile at the end are the ones that touch the file system.
 */
#include <uflgen/formats/instance_reader.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// Stands in the expected costs for a pair the file does not list. That is not a cost of 0: such a
// facility cannot serve the client at all.
constexpr ScaledCost X = UnavailablePair;

// Costs are held as whole numbers scaled by ten to the power of decimals, with one power for the
// opening costs and the pairs of a file alike. At 2 decimals 0.5 is 50, 1.25 is 125 and a fixed
// cost of 10.5 is 1050.
struct GoodCase {
    std::string name;
    std::string text;
    std::optional<InputFormat> format;
    // Given as text, as in the options. Without it a native file that states no opening cost gets
    // 3000 for each facility.
    const char* fixedCost;  // nullptr for none
    // For a native file without sizes in its header these are the largest numbers in its pairs,
    // but at least 100: pairs up to facility 101 and client 4 make 101 by 100.
    int facilities;
    int clients;
    // The decimals the file's numbers need, without trailing zeros: .50000 needs one and 7500.
    // none. The number that needs the most sets them for the whole file.
    int decimals;
    std::vector<ScaledCost> fixedCosts;  // the first ones
    // {facility, client, cost} checked; the pairs not listed here are not checked.
    std::vector<std::tuple<int, int, ScaledCost>> costs;
};

// In the orlib layout the sizes come first, then a capacity and an opening cost for each facility,
// then for each client its demand and its cost from each facility, with line breaks anywhere
// between the words. In the case with wrapped costs, 5, 1.5 and 2 are the demand of client 1 and
// its two costs, held at 1 decimal as 15 and 20. The table layout goes by facility: "2 12.5 4 5
// 6.25" is facility 2, its opening cost and its costs to clients 1 to 3, held at 2 decimals as
// 1250, 400, 500 and 625.
TEST(ReadInstanceText, ReadsGoodFilesExactly) {
    // The case of 3000000 clients without facilities shows how a file backs its sizes: 8 bytes a
    // client make 24000000 bytes, and a native file needs one byte for every 1000 of them, so
    // 24000 line ends are enough, with the header on top.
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
        {"native with its sizes and one opening cost in the header",
         "    i    j  g[ij]  -  Facility,  Client, Transportation cost; 2 facilities, 3 clients, "
         "opening cost 2500.5\r\n    1    3   4\r\n    2    1   1\r\n\r\n",
         std::nullopt,
         nullptr,
         2,
         3,
         1,
         {25005, 25005},
         {{1, 3, 40}, {2, 1, 10}, {1, 1, X}, {2, 3, X}}},
        {"native with opening costs per facility, the short header, a tab and singular words",
         "i\tj g[ij] ;  1 facility,1 client, opening costs per facility\n1 0 7\n1 1 2\n",
         std::nullopt,
         nullptr,
         1,
         1,
         0,
         {7},
         {{1, 1, 2}}},
        {"native with sizes alone, opening at the options' fixed cost",
         "i j g[ij]; 3 facilities, 3 clients\n3 3 1\n",
         std::nullopt,
         "12",
         3,
         3,
         0,
         {12, 12, 12},
         {{3, 3, 1}, {1, 1, X}}},
        {"native without facilities",
         "i j g[ij]; 0 facilities, 2 clients\n\n",
         std::nullopt,
         nullptr,
         0,
         2,
         0,
         {},
         {}},
        // Beyond MatrixBytesAlwaysAllowed, sizes are taken where the file backs them.
        {"native without facilities and with many clients, in a file that backs them",
         "i j g[ij]; 0 facilities, 3000000 clients\n" + std::string(24000, '\n'),
         std::nullopt,
         nullptr,
         0,
         3000000,
         0,
         {},
         {}},
        {"table with whole and decimal costs",
         "FILE: two.txt\n2 3 0\n1 7500 1 2 3\n2 12.5 4 5 6.25\n",
         std::nullopt,
         nullptr,
         2,
         3,
         2,
         {750000, 1250},
         {{1, 1, 100}, {1, 3, 300}, {2, 1, 400}, {2, 3, 625}}},
        // No mark for an unavailable pair: a very large cost is that cost.
        {"table with CR LF, a name of two words and a very large cost",
         "FILE: my file\r\n1 2 0\r\n1 0 99999999 3\r\n",
         InputFormat::Table,
         nullptr,
         1,
         2,
         0,
         {0},
         {{1, 1, 99999999}, {1, 2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a format the reader finds the layout from the text itself; a format that is
        // given is taken as told.
        ReadOptions options{c.format};
        if (c.fixedCost != nullptr) {
            options.fixedCost = c.fixedCost;
        }
        const Instance instance = ReadInstanceText(c.text, "t.txt", options);
        // The sizes are asserted, since the checks below index with the numbers of the case and
        // would go outside a smaller instance.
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

// The message is the whole of the error: the file's name, the line where one can be named, then
// what was expected and what was found. Faults of the file as a whole, such as an empty file or
// costs that add up to too much, have no line.
struct BadCase {
    std::string name;
    // A std::string, as one text begins with a zero byte: it is built with its length of 11, since
    // a plain literal would end at that byte and be taken for an empty file.
    std::string text;
    // Empty where the layout is to be found from the text. A layout that is given changes the
    // error: a native text told to be orlib fails at its first word 'i', where the number of
    // facilities is due.
    std::optional<InputFormat> format;
    std::string message;
};

TEST(ReadInstanceText, NamesTheFileTheLineAndWhatWasExpected) {
    const std::string header = "i j g[ij]\n";
    const std::string orlib1x1 = "1 1\n100 3000\n1\n";
    // Sizes are held to the file's length. 10000 by 10000 pairs of 8 bytes take 800000000 bytes,
    // and a native file, which may leave pairs out, needs a thousandth of that, 800000. The other
    // layouts list each cost, at two bytes a number with its separator. Orlib with 1 facility and
    // 100000000 clients has 2 sizes, 2 numbers for the facility and 2 for each client: 200000004
    // numbers, 400000008 bytes. A table of 3000 by 3000 has 3 + 3000 * 3002 = 9006003 numbers,
    // 18012006 bytes.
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
        {"orlib: the last line cut short", orlib1x1 + "4", InputFormat::Orlib,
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
        {"native: a first line that is neither the header nor a pair",
         "1x 1 0\n1 1 0\n",
         {},
         "t.txt:1: expected the header of a native file or a line 'facility client cost' of "
         "three numbers, found '1x 1 0'"},
        {"native: bytes that are no text",
         std::string("\x00\xff garbage\n", 11),
         {},
         "t.txt:1: expected the header of a native file or a line 'facility client cost' of "
         "three numbers, found '\\x00\xff garbage'"},
        {"native: a header of other words",
         "i j k\n1 1 1\n",
         {},
         "t.txt:1: expected the header 'i j g[ij] - Facility, Client, Transportation cost', "
         "found 'i j k'"},
        {"native: words after the header's semicolon that are no sizes",
         "i j g[ij]; three facilities\n",
         {},
         "t.txt:1: expected the sizes and opening costs after the header's semicolon, as '2 "
         "facilities, 3 clients, opening cost 3000' or '... opening costs per facility', found "
         "'i j g[ij]; three facilities'"},
        {"native: an opening cost in the header that is no decimal",
         "i j g[ij]; 1 facility, 1 client, opening cost x\n1 1 1\n",
         {},
         "t.txt:1: expected the header's opening cost (a decimal such as 7500. or 6739.725), "
         "found 'x'"},
        {"native: a facility beyond the sizes stated",
         "i j g[ij]; 2 facilities, 2 clients\n1 1 1\n3 1 1\n",
         {},
         "t.txt:3: facility 3 is beyond the 2 facilities the header states"},
        {"native: a client beyond the sizes stated",
         "i j g[ij]; 2 facilities, 1 client\n1 2 1\n",
         {},
         "t.txt:2: client 2 is beyond the 1 client the header states"},
        {"native: an opening cost line where the header states none",
         header + "1 0 5\n",
         {},
         "t.txt:2: expected a client number (1 or more), found '0'"},
        {"native: a facility without its opening cost line",
         "i j g[ij]; 2 facilities, 1 client, opening costs per facility\n1 0 5\n1 1 1\n2 1 1\n",
         {},
         "t.txt: facility 2 has no line '2 0 cost', which the header says gives each facility's "
         "opening cost"},
        {"native: an opening cost given twice",
         "i j g[ij]; 1 facility, 1 client, opening costs per facility\n1 0 5\n1 1 1\n1 0 6\n",
         {},
         "t.txt:4: the opening cost of facility 1 is given already, at line 2"},
        // A matrix of 8 bytes a pair is allocated only for sizes the file can back.
        {"native: sizes that a file of one pair cannot claim",
         "10000 10000 1\n",
         {},
         "t.txt: 10000 facilities by 10000 clients take 800000000 bytes as a matrix, and a file "
         "of 800000 bytes at least (one for every 1000 bytes of the matrix, in the native "
         "layout); this one has 14"},
        {"native: stated sizes that the file cannot claim",
         "i j g[ij]; 2000 facilities, 2000 clients\n",
         {},
         "t.txt:1: 2000 facilities by 2000 clients take 32000000 bytes as a matrix, and a file "
         "of 32000 bytes at least (one for every 1000 bytes of the matrix, in the native "
         "layout); this one has 41"},
        {"orlib: sizes the file cannot hold",
         "1 100000000\n",
         {},
         "t.txt:1: 1 facility by 100000000 clients take 800000000 bytes as a matrix, and a file "
         "of 400000008 bytes at least for its numbers, two bytes each; this one has 12"},
        {"table: sizes the file cannot hold",
         "FILE: x\n3000 3000 0\n",
         {},
         "t.txt:2: 3000 facilities by 3000 clients take 72000000 bytes as a matrix, and a file "
         "of 18012006 bytes at least for its numbers, two bytes each; this one has 20"},
        // Sizes take memory without pairs as well: they are held to the file and to MostPairs.
        {"native: stated sizes of more facilities than an instance may hold",
         "i j g[ij]; 999999999 facilities, 0 clients\n",
         {},
         "t.txt:1: 999999999 facilities by 0 clients are more than the 100000000 facilities and "
         "clients an instance may hold"},
        {"native: stated clients without facilities that the file cannot claim",
         "i j g[ij]; 0 facilities, 50000000 clients\n",
         {},
         "t.txt:1: 0 facilities by 50000000 clients take 400000000 bytes for their opening costs "
         "and clients alone, and a file of 400000 bytes at least (one for every 1000 of them); "
         "this one has 42"},
        {"orlib: facilities without clients that the file cannot claim",
         "3000000 0\n",
         {},
         "t.txt:1: 3000000 facilities by 0 clients take 24000000 bytes for their opening costs "
         "and clients alone, and a file of 24000 bytes at least (one for every 1000 of them); "
         "this one has 10"},
        {"table: clients without facilities that the file cannot claim",
         "FILE: x\n0 50000000 0\n",
         {},
         "t.txt:2: 0 facilities by 50000000 clients take 400000000 bytes for their opening costs "
         "and clients alone, and a file of 400000 bytes at least (one for every 1000 of them); "
         "this one has 21"},
        {"table: a number of facilities that is no number",
         "FILE: x\nx 2 0\n",
         {},
         "t.txt:2: expected the number of facilities (a whole number), found 'x'"},
        {"table: the line of the sizes without its 0",
         "FILE: x\n2 2\n",
         {},
         "t.txt:2: expected the 0 after the numbers of facilities and clients, found the end of "
         "the line"},
        {"table: a word after the sizes",
         "FILE: x\n1 1 0 7\n",
         {},
         "t.txt:2: expected the end of the line after the numbers of facilities and clients, "
         "found '7'"},
        {"table: nothing after the line of its name",
         "FILE: x\n",
         {},
         "t.txt:1: expected the number of facilities, found the end of the file"},
        {"table: a number after the sizes other than 0",
         "FILE: x\n1 1 5\n1 0 0\n",
         {},
         "t.txt:2: expected the 0 after the numbers of facilities and clients, found '5'"},
        {"table: a facility out of order",
         "FILE: x\n2 1 0\n2 0 0\n1 0 0\n",
         {},
         "t.txt:3: expected the line of facility 1, which starts with its number 1, found '2'"},
        {"table: a line short of its costs",
         "FILE: x\n1 2 0\n1 5 1\n",
         {},
         "t.txt:3: expected the cost of facility 1 to client 2, found the end of the line"},
        {"table: a word after a facility's costs",
         "FILE: x\n1 1 0\n1 5 1 9\n",
         {},
         "t.txt:3: expected the end of the line after the costs of facility 1, found '9'"},
        {"table: a negative cost",
         "FILE: x\n1 1 0\n1 5 -1\n",
         {},
         "t.txt:3: expected the cost of facility 1 to client 1, which may not be negative, found "
         "'-1'"},
        {"table: a line after the last facility",
         "FILE: x\n1 1 0\n1 5 1\n2 5 1\n",
         {},
         "t.txt:4: expected the end of the file after the costs of facility 1, found '2'"},
        {"table: the file ends early",
         "FILE: x\n2 1 0\n1 5 1\n",
         {},
         "t.txt:3: expected the line of facility 2, found the end of the file"},
        {"a file told to be table that is not", "1 1\n100 3000\n1\n4\n", InputFormat::Table,
         "t.txt:1: expected the line 'FILE: name' of a table file, found '1'"},
        {"an lp file",
         "\\ Uncapacitated facility location: 1 facility\nMinimize\n cost: 0 nothing\n",
         {},
         "t.txt:1: this looks like an lp file, a format uflgen writes for solvers but does not "
         "read; give an instance file in the layout native, orlib or table"},
        {"an lp file without its comment, told to be native", "Minimize\n cost: 3 x\n",
         InputFormat::Native,
         "t.txt:1: this looks like an lp file, a format uflgen writes for solvers but does not "
         "read; give an instance file in the layout native, orlib or table"},
        {"an mps file",
         "NAME uflgen FREE\nROWS\n",
         {},
         "t.txt:1: this looks like an mps file, a format uflgen writes for solvers but does not "
         "read; give an instance file in the layout native, orlib or table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadInstanceText(c.text, "t.txt", {c.format});
            // Reached only if nothing was thrown; without it a text that is read after all would
            // pass. An exception of an unrelated type is not caught here, and GoogleTest reports
            // it as a failure.
            ADD_FAILURE() << "read without an error";
        } catch (const InstanceReadError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// Both are mistakes in the options and not in the text, hence std::invalid_argument and not the
// error that names a line.
TEST(ReadInstanceText, RefusesAFixedCostThatIsNoDecimalOrComesWithAnOrlibFile) {
    EXPECT_THROW(ReadInstanceText("1 1 1\n", "t.txt", {std::nullopt, "3,000"}),
                 std::invalid_argument);
    // No format is given: the reader takes the text for orlib by itself and then refuses the fixed
    // cost, although it is the same 3000 that the file holds.
    EXPECT_THROW(ReadInstanceText("1 1\n100 3000\n1\n4\n", "t.txt", {std::nullopt, "3000"}),
                 std::invalid_argument);
}

// A native file takes a fixed cost as long as its header states no opening costs; sizes alone do
// not rule it out, as the good case with a fixed cost of 12 shows. A table file refuses it
// whatever it holds.
TEST(ReadInstanceText, RefusesAFixedCostForAFileThatHoldsItsOwn) {
    const std::pair<std::string, std::string> cases[] = {
        {"FILE: x\n1 1 0\n1 5 1\n",
         "a fixed cost is given for native files only; 't.txt' is read as a table file, which "
         "holds its own"},
        {"i j g[ij]; 1 facility, 1 client, opening cost 5\n1 1 1\n",
         "a fixed cost is given for native files that state none; 't.txt' states its own opening "
         "costs in its header"},
        {"i j g[ij]; 1 facility, 1 client, opening costs per facility\n1 0 5\n1 1 1\n",
         "a fixed cost is given for native files that state none; 't.txt' states its own opening "
         "costs in its header"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ReadInstanceText(text, "t.txt", {std::nullopt, "3000"});
            ADD_FAILURE() << "read without an error";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

// A native file without sizes in its header is read as at least 100 x 100, which its writer
// may not have meant: the reader says so where its numbers stop short of 100.
TEST(ReadInstanceText, WarnsOfANativeFileReadAs100By100) {
    const std::string reason =
        ", since a native file whose header states no sizes has 100 facilities and 100 clients at "
        "least; ";
    // One number short of 100 is enough for a warning: facility 101 with client 2 warns, as the
    // clients stop at 2. The pairs (100, 1) and (1, 100) reach 100 both ways between them and do
    // not warn, nor does a header that states its sizes, however small.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"i j g[ij]\n1 1 2\n3 3 1\n",
         {"t.txt: read as 100 facilities by 100 clients" + reason +
          "its pairs go up to facility 3 and client 3"}},
        {"i j g[ij]\n101 2 1\n",
         {"t.txt: read as 101 facilities by 100 clients" + reason +
          "its pairs go up to facility 101 and client 2"}},
        {"i j g[ij]\n\n",
         {"t.txt: read as 100 facilities by 100 clients" + reason + "it lists no pair"}},
        {"i j g[ij]\n100 1 1\n1 100 1\n", {}},
        {"i j g[ij]; 3 facilities, 3 clients\n3 3 1\n", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        std::vector<std::string> warnings;
        ReadOptions options;
        // Fills the list by reference, so the list has to live until the read is over. A warning
        // does not stop the read.
        options.warn = [&](const std::string& message) { warnings.push_back(message); };
        ReadInstanceText(text, "t.txt", options);
        EXPECT_EQ(warnings, expected);
    }
}

// There are two lookups: InputFormatFromName returns an empty optional for a name it does not
// take, and ParseInputFormat throws with a message that lists the formats read. Both ignore case.
TEST(InputFormat, NamesInAnyCaseAndWhatIsWrittenOnly) {
    EXPECT_EQ(ParseInputFormat("ORLIB"), InputFormat::Orlib);
    EXPECT_EQ(ParseInputFormat("Table"), InputFormat::Table);
    EXPECT_EQ(InputFormatFromName("NATIVE"), InputFormat::Native);
    // lp and mps get a message of their own, because they name formats that are written though not
    // read. It gives the name in lower case, LP as lp, while an unknown name is quoted.
    const std::pair<std::string, std::string> refused[] = {
        {"LP",
         "lp is a format uflgen writes for solvers but does not read; the formats read are "
         "native, orlib or table"},
        {"mps",
         "mps is a format uflgen writes for solvers but does not read; the formats read "
         "are native, orlib or table"},
        {"csv", "'csv' is no format read; the formats read are native, orlib or table"},
    };
    for (const auto& [name, message] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(InputFormatFromName(name), std::nullopt);
        try {
            ParseInputFormat(name);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(ReadInstanceFile, NamesAFileItCannotRead) {
    try {
        ReadInstanceFile("no such folder/no such file.txt");
        ADD_FAILURE() << "read without an error";
    } catch (const std::system_error& error) {
        // The code stays in the exception, so a caller can tell a missing file from other failures
        // without reading the message, which ends in the system's own text.
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(std::string(error.what()),
                  "cannot read 'no such folder/no such file.txt': No such file or directory");
    }
}

// A file that may never end, or never start, is refused at once instead of read. The wait only
// keeps a read that blocks from holding up the suite.
TEST(ReadInstanceFile, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    TemporaryFolder folder;
    const std::filesystem::path pipe = folder.path() / "pipe.txt";
    // Nothing opens the pipe for writing, so a plain open for reading would wait for a writer
    // without end; /dev/zero opens at once but has no end to read to.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {pipe, "a named pipe"},
        {"/dev/zero", "a character device"},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path.string());
        // Shared with the thread, because a read that hangs outlives this test: the assertion
        // below returns while the thread still runs, and a promise on the stack would be gone by
        // the time it is set.
        auto outcome = std::make_shared<std::promise<std::string>>();
        // Detached, as a join would wait for the very read that may hang, and so would the
        // destructor of a future from std::async. The path is captured by copy, since the thread
        // may outlive the array of cases.
        std::thread([outcome, path] {
            try {
                ReadInstanceFile(path);
                // "read" differs from both messages expected, so a read that succeeds fails at the
                // last comparison.
                outcome->set_value("read");
            } catch (const std::exception& error) {
                // An exception that left the thread would end the whole test program, so its text
                // is handed over instead.
                outcome->set_value(error.what());
            }
        }).detach();
        std::future<std::string> message = outcome->get_future();
        // ASSERT, since get() below would wait without a limit if the result had not come.
        ASSERT_EQ(message.wait_for(std::chrono::seconds(60)), std::future_status::ready)
            << "the read waits";
        EXPECT_EQ(message.get(), path.string() + ": " + kind +
                                     ", not a regular file: instance files are read from regular "
                                     "files only");
    }
}

}  // namespace
}  // namespace uflgen
