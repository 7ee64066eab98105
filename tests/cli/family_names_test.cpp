// Names of family instances through every command: what each prints and writes for a name, how
// a word is told to be a name, and the bad names, refused before anything is written.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/generation/instance_file.h>

#include "../formats/text_lines.h"
#include "cli_process.h"
#include "support/folder_entries.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

// The worked example of the uniform family (docs/families.md), by facility: its opening cost,
// then its costs to clients 1 .. 4.
//     facility 1: 1605 | 1136 1538 1369 1986
//     facility 2: 1216 | 1481 1263 1809 1031
//     facility 3: 1362 | 1798 1286 1621 1030
// By hand: opening facility 2 alone costs 1216 + 1481 + 1263 + 1809 + 1031 = 6800, the cheapest
// of the seven sets (facility 3 alone costs 7097, 1 and 2 together 7620).
const std::string uniformExample = "uniform,n=3,m=4:1";
// Its OR-Library text: per client, its demand and its costs from facilities 1 .. 3.
const std::string uniformExampleOrlib =
    "3 4\n4 1605\n4 1216\n4 1362\n1\n1136 1481 1798\n1\n1538 1263 1286\n1\n1369 1809 1621\n1\n"
    "1986 1031 1030\n";
// The worked example of the euclidean family: facilities at (6, 0), (8, 2) and (10, 10) opening
// at 1296, 1557 and 1473, clients at (0, 9) and (3, 5).
const std::string euclideanExampleOrlib = "3 2\n2 1296\n2 1557\n2 1473\n1\n11 11 10\n1\n6 6 9\n";

// Makes the expected text in the test's own process: the name is parsed, its instance generated
// and then written out in the given format. Comparing a command's output with it shows that the
// command chose the right instance and passed its text on whole. It cannot show that the generator
// itself is right, since both sides share it; the worked examples above, written out as literals,
// are there for that.
std::string FamilyText(std::string_view name, InstanceFormat format) {
    const FamilyCode instance = ParseInstanceName(name);
    return InstanceText(format, GenerateFamilyInstance(instance.family, instance.code));
}

// One name, spelled otherwise than canonically, through every command: each prints or writes the
// instance under its canonical name.
TEST(FamilyNames, EveryCommandNamesTheInstanceCanonically) {
    // Standard error has no field because every case expects it empty.
    struct Case {
        std::vector<std::string> arguments;
        std::string outStart;  // of standard output
        std::vector<std::string> files;
    };
    // Differs from the canonical name in three ways: m comes before n, fixed is spelled out with
    // its default range, and the code is hexadecimal. The canonical name has n first, drops the
    // default and writes the code in decimal, giving "uniform,n=3,m=4:1".
    const std::string spelled = "uniform,m=4,n=3,fixed=1000..2000:$1";
    // In a file name ',' and ':' become '_' and '=' becomes '-', so "uniform,n=3,m=4:1" is written
    // as "uniform_n-3_m-4_1". In the native text, client number 0 carries the opening cost: "1 0
    // 1605" is facility 1 opening at 1605, and "1 1 1136" is its cost to client 1.
    const Case cases[] = {
        {{"generate", spelled}, "", {"uniform_n-3_m-4_1.txt"}},
        {{"generate", spelled, "--format", "mps", "--shard", "1/1", "--jobs", "3"},
         "",
         {"uniform_n-3_m-4_1.mps"}},
        {{"show", spelled},
         std::string(InstanceFileHeader) + "; 3 facilities, 4 clients, opening costs per "
                                           "facility\r\n    1    0 1605\r\n    1    1 1136\r\n",
         {}},
        {{"show", spelled, "--format", "lp"},
         "\\ Uncapacitated facility location: 3 facilities, 4 clients, opening costs 1216 to "
         "1605\n",
         {}},
        {{"stats", spelled}, uniformExample + ": 3 facilities, 4 clients, finite 12, ", {}},
        {{"stats", spelled, "--json"},
         R"({"name":"uniform,n=3,m=4:1","code":1,"facilities":3,)",
         {}},
        {{"solve", spelled}, uniformExample + ": optimum 6800 proven, open 2, bound 6800, ", {}},
        {{"solve", spelled, "--json", "--jobs", "2"},
         R"({"name":"uniform,n=3,m=4:1","code":1,"status":"optimal","value":6800,)",
         {}},
        {{"evaluate", spelled, "--open", "2"}, uniformExample + ": cost 6800, open 2\n", {}},
        {{"evaluate", spelled, "--open", "2", "--json"},
         R"({"name":"uniform,n=3,m=4:1","code":1,)",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        TemporaryFolder folder;
        const ProgramRun run = RunCli(c.arguments, {.folder = folder.path()});
        // Ends the whole test, not just this case, so later cases go untried after a failed run.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Only the start is compared, and an empty outStart accepts any output. The message is cut
        // to 300 characters to keep a failure readable.
        EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out.substr(0, 300);
        // Also shows that show, stats, solve and evaluate leave no file behind. The lists hold at
        // most one name, so they need no sorting.
        EXPECT_EQ(FolderEntries(folder.path()), c.files);
    }
}

// A text of many buffers goes out as it is made, every line whole, in every format.
TEST(FamilyNames, ShowWritesAnInstanceOfManyBuffersWhole) {
    // With m left out there are as many clients as facilities, so this makes 600 * 600 = 360000
    // pairs.
    const std::string name = "uniform,n=600:1";
    for (const InstanceFormat format : AllInstanceFormats()) {
        SCOPED_TRACE(FormatName(format));
        const std::string text = FamilyText(name, format);
        // Guards the premise of the test: should the buffer grow or the text shrink until a few
        // buffers held it, this fails instead of letting the test pass without trying many.
        ASSERT_GT(text.size(), 4 * TextSink::BufferSize);
        const ProgramRun run = RunCli({"show", name, "--format", std::string(FormatName(format))});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both of these very
        // long texts on a failure.
        EXPECT_TRUE(run.out == text);
    }
}

TEST(FamilyNames, ShowAndStatsOfTheWorkedExamples) {
    EXPECT_EQ(RunCli({"show", uniformExample, "--format", "orlib"}).out, uniformExampleOrlib);
    // The costs are distances rounded to the nearest whole number. Client (0, 9) is sqrt(117) =
    // 10.82, sqrt(113) = 10.63 and sqrt(101) = 10.05 from the three facilities, giving 11 11 10;
    // client (3, 5) is 5.83, 5.83 and 8.60 away, giving 6 6 9. Always rounding down would fail on
    // the first and always rounding up on the third.
    EXPECT_EQ(RunCli({"show", "euclidean,side=10,m=2,n=3:$1", "-f", "orlib"}).out,
              euclideanExampleOrlib);
    // A family instance and a bare code in one run get different lines: the first states its sizes
    // and cost ranges, the second counts its pairs by cost, and 231 + 198 + 165 + 199 + 207 add up
    // to the 1000 finite ones. In the family instance all four clients are served by three
    // facilities, and the tie goes to client 1 for both least and most served.
    const ProgramRun stats = RunCli({"stats", "uniform,m=4,n=3:1", "331"});
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_EQ(TextLines(stats.out),
              (std::vector<std::string>{
                  "uniform,n=3,m=4:1: 3 facilities, 4 clients, finite 12, costs 1030 to 1986, "
                  "fixed costs 1216 to 1605, unserved clients none, least served client 1 (3 "
                  "facilities), most served client 1 (3 facilities)",
                  "code 331: finite 1000, costs 0:231 1:198 2:165 3:199 4:207, unserved clients "
                  "none, least served client 25 (2 facilities), most served client 8 (19 "
                  "facilities)"}));
    // Both sides are parsed, so the order of keys and the spacing do not matter, while an extra or
    // missing key still fails.
    EXPECT_EQ(nlohmann::json::parse(RunCli({"stats", uniformExample, "--json"}).out),
              nlohmann::json::parse(R"({"name": "uniform,n=3,m=4:1", "code": 1, "facilities": 3,
                  "clients": 4, "finite_entries": 12, "lowest_cost": 1030, "highest_cost": 1986,
                  "lowest_fixed_cost": 1216, "highest_fixed_cost": 1605, "unserved_clients": [],
                  "least_served": {"client": 1, "facilities": 3},
                  "most_served": {"client": 1, "facilities": 3}, "feasible": true})"));
}

TEST(FamilyNames, SolveAndEvaluateNameTheInstanceBesideItsCode) {
    // The cost range given here is the default, so the record must come back under the shorter
    // name without it.
    const ProgramRun solved = RunCli({"solve", "uniform,n=3,m=4,cost=1000..2000:1", "--json"});
    ASSERT_EQ(solved.exitCode, 0) << solved.err;
    const nlohmann::json record = nlohmann::json::parse(solved.out);
    EXPECT_EQ(record["name"], uniformExample);
    EXPECT_EQ(record["code"], 1);
    EXPECT_EQ(record["value"], 6800);
    EXPECT_EQ(record["open_facilities"], nlohmann::json::array({2}));

    EXPECT_EQ(RunCli({"evaluate", uniformExample, "--open", "2"}).out,
              uniformExample + ": cost 6800, open 2\n");
    // Opening 1 and 3 costs 1605 + 1362 = 2967. Each client goes to the cheaper of the two: 1136
    // from facility 1, 1286 from 3, 1369 from 1 and 1030 from 3, together 4821. That makes 7788
    // and the assignment 1, 3, 1, 3.
    const ProgramRun evaluated = RunCli({"evaluate", uniformExample, "--open", "1,3", "--json"});
    EXPECT_EQ(nlohmann::json::parse(evaluated.out),
              nlohmann::json::parse(R"({"name": "uniform,n=3,m=4:1", "code": 1, "value": 7788,
                  "open_facilities": [1, 3], "unserved_clients": [],
                  "assignment": [1, 3, 1, 3]})"));
}

// A name spelled with the standard family's defaults names the code's own instance, under the
// code's own name.
TEST(FamilyNames, TheStandardDefaultsAreTheBareCode) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"stats"}, {"solve", "--json"}, {"show", "-f", "lp"}}) {
        SCOPED_TRACE(command.front());
        std::vector<std::string> spelled = command;
        // $14B is 331 in hexadecimal, and both k=10 and fixed=3000 are defaults, so nothing is
        // left to tell this instance from the bare code.
        spelled.push_back("standard,k=10,fixed=3000:$14B");
        std::vector<std::string> bare = command;
        bare.push_back("331");
        const ProgramRun run = RunCli(spelled);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string expected = RunCli(bare).out;
        // The solve record is checked for its code and for having no "name", the key that marks a
        // family instance. The other two commands must print exactly what they print for the bare
        // code.
        if (command.front() == "solve") {
            EXPECT_EQ(nlohmann::json::parse(run.out)["code"], 331);
            EXPECT_FALSE(nlohmann::json::parse(run.out).contains("name"));
        } else {
            EXPECT_EQ(run.out, expected);
        }
    }
}

TEST(FamilyNames, GenerateNamesEachFileByItsStem) {
    TemporaryFolder folder;
    // Three words make four instances, since the range 1..2 counts twice. The last word shows a
    // negative code after the colon, which keeps its sign in the file name.
    const ProgramRun run = RunCli({"generate", "uniform,n=5:1..2", "7", "standard,k=20:-1",
                                   "--format", "orlib", "--jobs", "2"},
                                  {.folder = folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FolderEntries(folder.path()),
              (std::vector<std::string>{"7.orlib", "standard_k-20_-1.orlib", "uniform_n-5_1.orlib",
                                        "uniform_n-5_2.orlib"}));
    for (const auto& [file, name] : {std::pair{"uniform_n-5_2.orlib", "uniform,n=5:2"},
                                     std::pair{"standard_k-20_-1.orlib", "standard,k=20:-1"}}) {
        SCOPED_TRACE(file);
        // With two threads writing, the right names alone would not show that each file received
        // the text of its own instance.
        EXPECT_EQ(ReadFile(folder.path() / file), FamilyText(name, InstanceFormat::Orlib));
    }
}

// A file of many buffers is written as it is made, and one that fails part-way leaves nothing.
TEST(FamilyNames, GenerateWritesAFileOfManyBuffersWholeOrNotAtAll) {
    TemporaryFolder folder;
    const std::string name = "uniform,n=600:2";
    const ProgramRun run = RunCli({"generate", name, "-f", "lp"}, {.folder = folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadFile(folder.path() / "uniform_n-600_2.lp");
    ASSERT_GT(text.size(), 4 * TextSink::BufferSize);
    EXPECT_TRUE(text == FamilyText(name, InstanceFormat::Lp));

    // A second folder, so that the file of the successful run cannot hide what the failed one
    // leaves.
    TemporaryFolder limited;
    // The limit is in bytes and far below the text: 360000 costs of at least four digits, each
    // with a separator, take over 1.8 million. The write therefore fails after many buffers have
    // already gone out.
    const ProgramRun failed = RunCli({"generate", name, "-f", "orlib"},
                                     {.folder = limited.path(), .fileSizeLimit = 100000});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err,
              "uflgen-cli: " + name + ": cannot write './uniform_n-600_2.orlib': File too large\n");
    // The file begun before the limit was reached has to be removed again; a truncated one could
    // pass for a finished instance.
    EXPECT_EQ(FolderEntries(limited.path()), std::vector<std::string>{});
}

// The native layout holds every family: the header alone stands for 100 facilities and 100
// clients opening at 3000, and states the sizes and opening costs of any other instance.
TEST(FamilyNames, NativeHoldsEveryFamily) {
    TemporaryFolder folder;
    const ProgramRun run = RunCli({"generate", "standard,k=20,cost=5..9:3", "uniform,n=2,m=3:1"},
                                  {.folder = folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The ".." of a range becomes a single '-' in the file name, so cost=5..9 is written as
    // "cost-5-9".
    EXPECT_EQ(ReadFile(folder.path() / "standard_k-20_cost-5-9_3.txt"),
              FamilyText("standard,k=20,cost=5..9:3", InstanceFormat::Native));
    const std::string uniform = ReadFile(folder.path() / "uniform_n-2_m-3_1.txt");
    // The sizes follow the header on the same line, which ends in a carriage return and a line
    // feed. The comparison below covers the rest of the text.
    EXPECT_TRUE(uniform.starts_with(std::string(InstanceFileHeader) +
                                    "; 2 facilities, 3 clients, opening costs per facility\r\n"))
        << uniform;
    EXPECT_EQ(uniform, FamilyText("uniform,n=2,m=3:1", InstanceFormat::Native));
}

TEST(FamilyNames, AWordShapedLikeANameIsOneAndItsFileIsGivenByAPath) {
    TemporaryFolder folder;
    // The file's name says uniform while its content is the euclidean example, so the output tells
    // whether the file was read or an instance generated.
    std::ofstream(folder.path() / "uniform:1", std::ios::binary) << euclideanExampleOrlib;
    std::ofstream(folder.path() / "unifrom:1", std::ios::binary) << euclideanExampleOrlib;
    const ProgramRun name =
        RunCli({"show", "uniform,n=3,m=4:1", "-f", "orlib"}, {.folder = folder.path()});
    EXPECT_EQ(name.out, uniformExampleOrlib);
    // The leading "./" is what makes this word a path; what follows it has the shape of a name.
    const ProgramRun file =
        RunCli({"show", "./uniform:1", "-f", "orlib"}, {.folder = folder.path()});
    EXPECT_EQ(file.out, euclideanExampleOrlib);
    // A file of exactly this name lies in the folder, yet the word is refused as an unknown
    // family: its shape decides, and the folder is not searched for a fallback.
    const ProgramRun unknown = RunCli({"stats", "unifrom:1"}, {.folder = folder.path()});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err,
              "uflgen-cli: unknown family 'unifrom': the families are standard, uniform and "
              "euclidean\n");
}

TEST(FamilyNames, ShardAndResumeCountEveryInstanceOfAName) {
    // The two words hold four instances: 1, 2, 3 and 10. The second of two shards is the latter
    // half, 3 and 10. Counting words instead would leave only 10, and dealing instances out in
    // turn would give 2 and 10.
    const ProgramRun shard =
        RunCli({"stats", "uniform,n=2:1..3", "uniform,n=2:10", "--shard", "2/2"});
    ASSERT_EQ(shard.exitCode, 0) << shard.err;
    const auto lines = TextLines(shard.out);
    // Must be an ASSERT, as the next lines index into the vector.
    ASSERT_EQ(lines.size(), 2u) << shard.out;
    EXPECT_TRUE(lines[0].starts_with("uniform,n=2:3: ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("uniform,n=2:10: ")) << lines[1];

    TemporaryFolder folder;
    // The file does not exist yet, so the first run creates it and solves all three instances: two
    // from the range and the bare code 5. Their records stand in the order of the command line.
    const std::vector<std::string> arguments = {"solve",  "uniform,n=4:1..2", "5",
                                                "--json", "--resume",         "records.jsonl"};
    ASSERT_EQ(RunCli(arguments, {.folder = folder.path()}).exitCode, 0);
    const auto records = TextLines(ReadFile(folder.path() / "records.jsonl"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(records[1])["name"], "uniform,n=4:2");
    EXPECT_EQ(nlohmann::json::parse(records[2])["code"], 5);
    // A rerun finds every instance recorded, the family's by its name, and solves none again.
    const ProgramRun rerun = RunCli({"solve", "uniform,m=4,n=4:1..2", "standard,k=10:5",
                                     "uniform,n=4:3", "--json", "--resume", "records.jsonl"},
                                    {.folder = folder.path()});
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err;
    const auto after = TextLines(ReadFile(folder.path() / "records.jsonl"));
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(after[3])["name"], "uniform,n=4:3");
}

// The name serves only to trace a failure.
struct BadName {
    std::string name;
    std::vector<std::string> arguments;
    // Without the leading "uflgen-cli: " and the closing line end, which the test adds.
    std::string err;
};

// Every kind of bad name, each through another command, after good words: exit 2 with the
// message, and nothing written.
const BadName badNames[] = {
    {"an unknown family",
     {"generate", "1..3", "unifrom,n=5:1"},
     "unknown family 'unifrom': the families are standard, uniform and euclidean"},
    {"an unknown key",
     {"stats", "uniform:1", "uniform,k=5:1"},
     "uniform takes no key 'k': its keys are n, m, cost, fixed and symmetric"},
    {"a value out of range",
     {"solve", "uniform,n=0:1", "--json", "--resume", "records.jsonl"},
     "n=0 is out of range: n is a whole number from 1 to 100000000"},
    {"k above m",
     {"show", "standard,m=5:1"},
     "k=10 is above m=5: a facility has at most m clients to be paired with"},
    {"a range upside down",
     {"evaluate", "331", "uniform,cost=5..3:1", "--open", "1"},
     "cost=5..3: its lowest, 5, is above its highest, 3"},
    {"symmetric with n and m apart",
     {"generate", "uniform,n=5,m=6,symmetric=yes:1", "-f", "orlib"},
     "symmetric=yes needs n = m, not n=5 and m=6"},
    {"same with n and m apart",
     {"generate", "euclidean,n=5,m=6,same=yes:1", "-f", "lp"},
     "same=yes needs n = m, not n=5 and m=6"},
    {"more pairs than the cap",
     {"generate", "uniform,n=20000:1", "-f", "mps"},
     "n=20000 makes 400000000 pairs (20000 x 20000), which would need 1600000000 bytes at 4 a "
     "pair; the most is 100000000 pairs (400000000 bytes)"},
    {"no codes",
     {"stats", "uniform,n=50"},
     "'uniform,n=50' has no codes: a name is FAMILY[,KEY=VALUE...]:CODES, as in "
     "'uniform,n=50:1..5'"},
    {"codes that are none",
     {"generate", "uniform:1..x"},
     "'uniform:1..x': range '1..x': 'x' is not a valid integer value"},
    {"a range for show",
     {"show", "uniform,fixed=1..2:1..2"},
     "show takes one code, not the range 'uniform,fixed=1..2:1..2'"},
    {"a control character is shown escaped",
     {"generate", "uniform,n=5\x1b:1"},
     "n=5\\x1b is not a value of n: n is a whole number from 1 to 100000000"},
};

// For the row with too many pairs, 20000 * 20000 = 400000000 pairs at 4 bytes each make the
// 1600000000 bytes of its message, and the most allowed is a quarter of that. Such a name has to
// be refused by arithmetic alone, before any memory is taken.
TEST(FamilyNames, BadNamesAreRefusedBeforeAnythingIsWritten) {
    for (const BadName& bad : badNames) {
        SCOPED_TRACE(bad.name);
        // A fresh folder for each row, so that a stray file is reported under the row that wrote
        // it.
        TemporaryFolder folder;
        const ProgramRun run = RunCli(bad.arguments, {.folder = folder.path()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "uflgen-cli: " + bad.err + "\n");
        // In the evaluate row code 331 is good and comes first, so its result must be held back
        // until the later name has been checked.
        EXPECT_EQ(run.out, "");
        // This covers the files of good codes before the bad name, as in "1..3", and also
        // "records.jsonl", which --resume must not create for a run that is refused.
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{});
    }
}

TEST(FamilyNames, FamiliesListsEveryFamilyWithItsKeysAndDefaults) {
    const ProgramRun run = RunCli({"families"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A sample of the listing, not all of it. The spaces count: in the lines for keys the
    // descriptions start at index 20, as in "  k=10" followed by 14 spaces, and a continued
    // description is indented by the same 20.
    for (const char* line :
         {"standard: today's generator with its parameters open: k available pairs a facility",
          "  k=10              available pairs of each facility, at most m",
          "  cost=1000..2000   connection costs, uniform whole numbers",
          "  m=n               clients",
          "  side=1000         points at whole coordinates from 0 "
          "to side, both included",
          "                    a whole number from 1 to 1000000",
          "  same=no           n = m, and "
          "facility i and client i stand at one point"}) {
        // The line ends on both sides make this match whole lines only, so text added before or
        // after one of them fails.
        EXPECT_NE(run.out.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace uflgen
