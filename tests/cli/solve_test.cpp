// solve: what it prints for proven, time-limited and infeasible instances, and how it refuses
// bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "../solver/instance_facts.h"
#include "cli_process.h"
#include "support/drop_root.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// Reading stops at the first word that is no int, without a sign of it: "3 17 42" gives {3, 17,
// 42} and "3 x 42" gives {3}. The caller hands over only what its regular expression has matched
// as digits and spaces.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    for (int number; in >> number;) {
        numbers.push_back(number);
    }
    return numbers;
}

TEST(SolveCommand, PrintsTheProvenOptimumOf331WithItsOpenFacilities) {
    const ProgramRun run = RunCli({"solve", "331", "--jobs", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // regex_match takes the output as a whole, so a second line or a missing line end fails. The
    // groups are the value, the open facilities, the bound and the nodes; the second runs up to
    // the comma after the list.
    const std::regex shape(R"(code 331: optimum (\d+) proven, open ([\d ]+), bound (\d+), )"
                           R"((\d+) nodes, \d+\.\d\d s\n)");
    std::smatch field;
    // ASSERT, since the groups read below are filled only by a match. They point into run.out,
    // which has to stay unchanged while they are in use.
    ASSERT_TRUE(std::regex_match(run.out, field, shape)) << run.out;
    EXPECT_EQ(std::stoll(field[1]), OptimumOf331);
    EXPECT_EQ(std::stoll(field[3]), OptimumOf331);
    const std::vector<int> open = Numbers(field[2]);
    EXPECT_EQ(open.size(), 15u);
    // The facilities printed have to cost what was printed as the value: a right value beside a
    // wrong list fails here.
    EXPECT_EQ(CostFromMatrix(331, open), OptimumOf331);
    EXPECT_GT(std::stoll(field[4]), 0);
}

// $20 is hexadecimal, 2 * 16 + 0 = 32. The lines come in the order of the arguments, 32 before 9,
// and not by number or by which instance is solved first.
TEST(SolveCommand, JsonLinesInCodeOrderIncludingAnInfeasibleOne) {
    // Code 32 is infeasible: no facility serves client 90.
    const ProgramRun run = RunCli({"solve", "$20", "9", "--json", "--jobs", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto infeasible = nlohmann::json::parse(line);
    EXPECT_EQ(infeasible["code"], 32);
    EXPECT_EQ(infeasible["status"], "infeasible");
    // Without a solution there is neither a value nor a bound: both hold null rather than 0, while
    // the lists of facilities and clients stay arrays.
    EXPECT_TRUE(infeasible["value"].is_null());
    EXPECT_TRUE(infeasible["lower_bound"].is_null());
    EXPECT_EQ(infeasible["open_facilities"], nlohmann::json::array());
    EXPECT_EQ(infeasible["unserved_clients"], nlohmann::json::array({90}));
    ASSERT_TRUE(std::getline(lines, line));
    const auto solved = nlohmann::json::parse(line);
    EXPECT_EQ(solved["code"], 9);
    EXPECT_EQ(solved["status"], "optimal");
    EXPECT_EQ(solved["lower_bound"], solved["value"]);
    EXPECT_EQ(CostFromMatrix(9, solved["open_facilities"].get<std::vector<int>>()),
              solved["value"].get<std::int64_t>());
    EXPECT_GT(solved["nodes"].get<long long>(), 0);
    EXPECT_FALSE(std::getline(lines, line));
}

TEST(SolveCommand, InfeasibleTextNamesTheUnservedClient) {
    const ProgramRun run = RunCli({"solve", "32"});
    // An infeasible instance is an answer and not an error, so the exit code is 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "code 32: infeasible, no facility serves client 90\n");
}

// No machine proves the optimum of 331 within a millisecond.
TEST(SolveCommand, ATimeLimitGivesTheBestValueAndBoundMarkedNotProven) {
    const ProgramRun text = RunCli({"solve", "331", "--time-limit", "0.001"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The text may say "1 node", hence "nodes?": a search stopped this early may have looked at
    // one only.
    EXPECT_TRUE(std::regex_match(
        text.out, std::regex(R"(code 331: best \d+ not proven \(time limit\), open [\d ]+, )"
                             R"(bound \d+, \d+ nodes?, \d+\.\d\d s\n)")))
        << text.out;

    const ProgramRun run = RunCli({"solve", "331", "--time-limit", "0.001", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["status"], "time_limit");
    const std::int64_t value = json["value"];
    const std::int64_t bound = json["lower_bound"];
    // The optimum lies between the bound and the value of a search cut short, and either may have
    // reached it already, hence no strict comparison.
    EXPECT_LE(bound, OptimumOf331);
    EXPECT_GE(value, OptimumOf331);
    EXPECT_EQ(CostFromMatrix(331, json["open_facilities"].get<std::vector<int>>()), value);
    EXPECT_GE(json["seconds"].get<double>(), 0.001);
}

// A search stopped at its time limit has shown its state at least once.
TEST(SolveCommand, ShowsProgressOnlyOnATerminalAndErasesIt) {
    const ProgramRun run =
        RunCli({"solve", "331", "--time-limit", "0.001"}, {.errorIsTerminal = true});
    ASSERT_EQ(run.exitCode, 0);
    // regex_search, since standard error holds control characters besides the state, which may
    // also have been shown more than once. The gap may be left out.
    EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(code 331: \d+ nodes?, best \d+, )"
                                                      R"(bound \d+, (gap \d+\.\d\d %, )?\d\.\d s)")))
        << run.err;
    // \r goes back to the start of the line and ESC [K erases from there to its end, so the state
    // does not stay on the screen.
    EXPECT_TRUE(run.err.ends_with("\r\033[K")) << run.err;
}

// No thread can start for nobody under a process limit of 0; the solve names the cause.
TEST(SolveCommand, ThreadsThatCannotStartAreNamedAsTheCause) {
    // Linux does not hold root to a process limit, so the run has to give root up; the folder it
    // works in is made over to nobody first.
    TemporaryFolder folder;
    GiveToNobody(folder.path());
    // LeakSanitizer, where it is built in, needs a thread of its own at the exit.
    const ProgramRun run =
        RunCli({"solve", "9", "--jobs", "3"}, {.folder = folder.path(),
                                               .dropRoot = true,
                                               .processLimit = 0,
                                               .environment = {"ASAN_OPTIONS=detect_leaks=0"}});
    // A failure while running exits with 1, where arguments that are refused exit with 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "uflgen-cli: cannot start the 3 threads of the search: Resource temporarily "
              "unavailable\n");
}

// Codes 32 and 93 are infeasible; 31 and 33 stop at the time limit. The lines of 32 and 93 are
// left out, and recorded nowhere, so that a rerun leaves them out again.
TEST(SolveCommand, SkipInfeasibleLeavesOutTheirLinesWithOneWarning) {
    // 31..33 makes three instances and 93 the fourth; 32 and 93 are the two infeasible ones.
    const std::string warning =
        "uflgen-cli: warning: 2 of the 4 instances are infeasible, a client of each served by no "
        "facility: code 32, code 93; their lines are left out\n";
    const std::vector<std::string> series = {"solve",        "31..33", "93",
                                             "--time-limit", "0.01",   "--skip-infeasible",
                                             "--json",       "--jobs", "1"};
    const ProgramRun printed = RunCli(series);
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.err, warning);
    std::vector<int> codes;
    std::istringstream lines(printed.out);
    for (std::string line; std::getline(lines, line);) {
        codes.push_back(nlohmann::json::parse(line)["code"]);
    }
    EXPECT_EQ(codes, (std::vector<int>{31, 33}));

    TemporaryFolder folder;
    const std::string records = (folder.path() / "records.jsonl").string();
    std::vector<std::string> resumed = series;
    resumed.insert(resumed.end(), {"--resume", records});
    // The first pass writes the records of 31 and 33 to the file, the second finds them there and
    // adds none, so the file has 2 lines both times; solving them again would make it 4. The
    // warning comes both times, since 32 and 93 have no record to be found.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const ProgramRun again = RunCli(resumed);
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_EQ(again.out, "");
        EXPECT_EQ(again.err, warning);
        const std::string text = ReadFile(records);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    }

    // A single code is warned of in a sentence of its own, without the count and the list of
    // codes.
    const ProgramRun one = RunCli({"solve", "32", "--skip-infeasible"});
    EXPECT_EQ(one.out, "");
    EXPECT_EQ(one.err,
              "uflgen-cli: warning: code 32: client 90 is served by no facility; the instance is "
              "infeasible; its line is left out\n");
}

TEST(SolveCommand, RefusesBadInputBeforeSolvingAnything) {
    struct Case {
        std::string name;
        std::vector<std::string> arguments;
        std::string err;  // the whole of standard error, or its start when it ends in "..."
    };
    // Where code 1 stands before the fault, its line would show on standard output if solving
    // began before the arguments had been checked to the end.
    const std::vector<Case> cases = {
        {"no code", {"solve"}, "uflgen-cli: CODES is required\n..."},
        {"a code not in the window's syntax",
         {"solve", "1", "33 1"},
         "uflgen-cli: '33 1' is not a valid integer value, and no instance file has that name\n"},
        {"a reversed range",
         {"solve", "10..5"},
         "uflgen-cli: range '10..5' is reversed: 10 is above 5, and no instance file has that "
         "name\n"},
        {"a time limit of zero",
         {"solve", "1", "--time-limit", "0"},
         "uflgen-cli: --time-limit: '0' is not a positive number of seconds\n..."},
        {"a time limit that is not a number",
         {"solve", "1", "--time-limit", "soon"},
         "uflgen-cli: --time-limit: 'soon' is not a positive number of seconds\n..."},
        {"a time limit with a unit",
         {"solve", "1", "--time-limit", "5s"},
         "uflgen-cli: --time-limit: '5s' is not a positive number of seconds\n..."},
        {"no threads", {"solve", "1", "--jobs", "0"}, "uflgen-cli: --jobs..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        if (c.err.ends_with("...")) {
            // The three dots are cut off and the rest has to start the output: "uflgen-cli:
            // --jobs..." asks for a start of "uflgen-cli: --jobs".
            EXPECT_TRUE(run.err.starts_with(c.err.substr(0, c.err.size() - 3))) << run.err;
        } else {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

}  // namespace
}  // namespace uflgen
