// show and stats: what they print on standard output, checked against the library.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/instance_file.h>

#include "../formats/text_lines.h"
#include "cli_process.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// Runs show and stats as child processes and compares their output with what the library makes of
// the same instance, or with figures fixed in the tests. For show, the expected text comes from
// this helper's matrix passed to InstanceText, so these tests prove that the program prints the
// library's text, not that the text itself is right. For stats, stats32 and stats331 are the
// shared expected lines, reused across the text tests, while the JSON test states the same figures
// as objects. Warnings and failures are checked on standard error and by the exit code.
CostMatrix Generated(InstanceCode code) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    return matrix;
}

TEST(Show, PrintsTheInstanceInEachFormat) {
    struct Case {
        std::vector<std::string> arguments;
        InstanceCode code;
        InstanceFormat format;
    };
    // The codes are spelled in several notations on purpose: $FFFFFFFF is the 32-bit pattern of
    // -1, and 0x14b is 331. The first case names no format and so fixes native as the default.
    const Case cases[] = {
        {{"show", "331"}, 331, InstanceFormat::Native},
        {{"show", "$FFFFFFFF", "--format", "native"}, -1, InstanceFormat::Native},
        {{"show", "0x14b", "-f", "orlib"}, 331, InstanceFormat::Orlib},
        {{"show", "-7", "--format", "lp"}, -7, InstanceFormat::Lp},
        {{"show", "32", "--format", "mps"}, 32, InstanceFormat::Mps},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const ProgramRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Holds for code 32 too, which is infeasible: its mps text needs no warning.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, InstanceText(c.format, Generated(c.code)));
        // Native text must also equal, byte for byte, the file that WriteInstanceFile writes.
        if (c.format == InstanceFormat::Native) {
            WriteInstanceFile(folder.path() / "window.txt", Generated(c.code));
            EXPECT_EQ(run.out, ReadFile(folder.path() / "window.txt"));
        }
    }
}

// Only orlib has no mark for an unavailable pair: its text of an infeasible instance reads back as
// feasible, which a warning after it says; the text and the exit are those of any instance.
TEST(Show, WarnsOfAnInfeasibleInstanceWhoseFormatCannotSayIt) {
    TemporaryFolder folder;
    // Facilities 1 and 2 serve client 1 alone, at 3 and 4: client 2 is served by none, and
    // orlib writes its pairs at 50000.
    const std::string file = (folder.path() / "hand.txt").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program opens it.
    std::ofstream(file, std::ios::binary)
        << "i j g[ij]; 2 facilities, 2 clients, opening cost 5\n1 1 3\n2 1 4\n";
    // The common tail of the three warnings. What differs before it is the instance's name, "code
    // 32" for a code but the argument as typed for a specification or a file, and the unserved
    // client.
    const std::string unreadable =
        ", and its orlib text, which has no mark for an unavailable "
        "pair, reads back as feasible\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string out;  // empty: only the warning is checked
        std::string err;
    };
    // In the hand-made case the expected text has the sizes, a line ending in the opening cost 5
    // for each of the two facilities, then a pair of lines per client: client 1 costs 3 and 4,
    // client 2 costs 50000 at both.
    const Case cases[] = {
        {{"show", "32", "-f", "orlib"},
         InstanceText(InstanceFormat::Orlib, Generated(32)),
         "uflgen-cli: warning: code 32: client 90 is served by no facility; the instance is "
         "infeasible" +
             unreadable},
        {{"show", "standard,n=3,m=4,k=1:5", "-f", "orlib"},
         "",
         "uflgen-cli: warning: standard,n=3,m=4,k=1:5: client 4 is served by no facility; the "
         "instance is infeasible" +
             unreadable},
        {{"show", file, "-f", "orlib"},
         "2 2\n2 5\n2 5\n1\n3 4\n1\n50000 50000\n",
         "uflgen-cli: warning: " + file +
             ": client 2 is served by no facility; the instance is infeasible" + unreadable},
        // The other formats say it themselves; a feasible instance needs no word.
        {{"show", "32"}, InstanceText(InstanceFormat::Native, Generated(32)), ""},
        {{"show", "32", "-f", "lp"}, InstanceText(InstanceFormat::Lp, Generated(32)), ""},
        {{"show", file, "-f", "mps"}, "", ""},
        {{"show", "331", "-f", "orlib"}, InstanceText(InstanceFormat::Orlib, Generated(331)), ""},
        {{"show", "uniform,n=3,m=4:1", "-f", "orlib"}, "", ""},
    };
    for (const Case& c : cases) {
        // The last argument is part of the label because code 32 and the file appear with more
        // than one format.
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        const ProgramRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Compared whole, so an empty expectation demands silence.
        EXPECT_EQ(run.err, c.err);
        if (!c.out.empty()) {
            EXPECT_EQ(run.out, c.out);
        }
    }
}

// On Linux, writes to /dev/full fail as if the disk were full. The program has to notice the
// failed write and exit with 1 instead of reporting success for text that was lost.
TEST(Show, AFullStandardOutputIsAFailure) {
    const ProgramRun run = RunCli({"show", "331"}, {.outputFile = "/dev/full"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "uflgen-cli: cannot write to standard output: No space left on device\n");
}

// Counted by hand from the matrices of codes 32 and 331; 32 is the first positive code with a
// client that no facility serves.
const std::string stats32 =
    "code 32: finite 1000, costs 0:191 1:194 2:207 3:206 4:202, unserved clients 90, least "
    "served client 90 (0 facilities), most served client 20 (19 facilities), infeasible";
// The five cost counts add up to the finite entries: 231 + 198 + 165 + 199 + 207 = 1000. The text
// has no line end, so it can be compared both with whole output and with single lines.
const std::string stats331 =
    "code 331: finite 1000, costs 0:231 1:198 2:165 3:199 4:207, unserved clients none, least "
    "served client 25 (2 facilities), most served client 8 (19 facilities)";

// $14B is 331, and the line names it in decimal.
TEST(Stats, TextLinePerInstance) {
    const ProgramRun run = RunCli({"stats", "32", "$14B"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, stats32 + "\n" + stats331 + "\n");
}

// The lines come in the order of the codes on any number of threads.
TEST(Stats, LinesInTheOrderOfTheCodesOnAnyNumberOfThreads) {
    for (const char* jobs : {"1", "3", "8"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        // 331 and 32 are named twice, once alone and once inside the range, and a repeated code
        // gets a line of its own: 1 + 400 + 1 = 402 lines. With 331 in front, code n of the range
        // stands at index n.
        const ProgramRun run = RunCli({"stats", "331", "1..400", "32", "--jobs", jobs});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = TextLines(run.out);
        // Asserted before the fixed indices below are used.
        ASSERT_EQ(lines.size(), 402u);
        for (int code = 1; code <= 400; ++code) {
            // The colon ends the number, so the line of code 10 cannot pass for that of code 1.
            ASSERT_TRUE(lines[code].starts_with("code " + std::to_string(code) + ": "))
                << lines[code];
        }
        EXPECT_EQ(lines[0], stats331);
        EXPECT_EQ(lines[32], stats32);
        EXPECT_EQ(lines[331], stats331);
        EXPECT_EQ(lines[401], stats32);
    }
}

TEST(Stats, JsonObjectPerLine) {
    const ProgramRun run = RunCli({"stats", "32", "331", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = TextLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // Parsed values are compared, so the order of keys and the spacing are free. An instance that
    // serves all its clients must still give an empty array, not null, which is why array() is
    // written out. The histogram lists the counts for costs 0 to 4 in that order.
    const nlohmann::json expected[] = {
        {{"code", 32},
         {"finite_entries", 1000},
         {"cost_histogram", {191, 194, 207, 206, 202}},
         {"unserved_clients", {90}},
         {"least_served", {{"client", 90}, {"facilities", 0}}},
         {"most_served", {{"client", 20}, {"facilities", 19}}},
         {"feasible", false}},
        {{"code", 331},
         {"finite_entries", 1000},
         {"cost_histogram", {231, 198, 165, 199, 207}},
         {"unserved_clients", nlohmann::json::array()},
         {"least_served", {{"client", 25}, {"facilities", 2}}},
         {"most_served", {{"client", 8}, {"facilities", 19}}},
         {"feasible", true}},
    };
    // The size check above keeps i within the two expected objects.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(nlohmann::json::parse(lines[i]), expected[i]);
    }
}

}  // namespace
}  // namespace uflgen
