// solve, evaluate, stats and show on instance files beside codes: hand-worked values, how a
// word is told to be a file, bad files, and a solve stopped by a signal.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include <uflgen/formats/instance_format.h>

#include "cli_process.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

// Two facilities opening at 1.50 and 2.25; client 1 pays 0.50 or 3, client 2 pays 4 or 0.25.
// By hand: {1} costs 1.50 + 0.50 + 4 = 6.00, {2} costs 2.25 + 3 + 0.25 = 5.50 and {1, 2}
// costs 3.75 + 0.50 + 0.25 = 4.50, the optimum.
constexpr const char* SmallOrlib = "2 2\n10 1.5\n10 2.25\n1\n0.5 3\n1\n4 0.25\n";

// Googletest builds a new fixture object for each test, so each test writes into a folder of its
// own and the name small.orlib can come back in several tests without one seeing the other's file.
class FileItems : public testing::Test {
protected:
    // The stream is a temporary that ends with its statement, so the text is flushed and the file
    // closed before the path is returned and a child process can read it. Binary mode keeps the
    // bytes as given. The tests pass the returned path to the program and expect it back, letter
    // for letter, in what it prints.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder.path() / name, std::ios::binary) << text;
        return (folder.path() / name).string();
    }

    TemporaryFolder folder;
};

TEST_F(FileItems, SolveAndEvaluateAnOrlibFileByHand) {
    const std::string file = write("small.orlib", SmallOrlib);
    const ProgramRun solved = RunCli({"solve", file});
    ASSERT_EQ(solved.exitCode, 0) << solved.err;
    // The path goes into a pattern, so its special characters are escaped first: `$&` stands for
    // the matched character, and small.orlib becomes small\.orlib. Only the node count and the
    // time are left open, as they may differ between runs. regex_match has to cover the whole
    // output, so a further line would fail too.
    EXPECT_TRUE(std::regex_match(
        solved.out,
        std::regex(std::regex_replace(file, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                   R"(: optimum 4\.50 proven, open 1 2, bound 4\.50, \d+ nodes?, )"
                   R"(\d+\.\d\d s\n)")))
        << solved.out;

    const ProgramRun evaluated = RunCli({"evaluate", file, "--open", "1"});
    EXPECT_EQ(evaluated.out, file + ": cost 6.00, open 1\n");
    const ProgramRun json = RunCli({"evaluate", file, "--open", "2,1", "--json"});
    // Facilities given as 2,1 come back sorted. Client 1 goes to facility 1 for 0.50 and client 2
    // to facility 2 for 0.25, which with 3.75 for opening makes 4.5. Comparing parsed values
    // leaves the order of the keys and the spacing free.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"({"file": ")" + file +
                                    R"(", "value": 4.5, "open_facilities": [1, 2],)"
                                    R"( "unserved_clients": [], "assignment": [1, 2]})"));
}

TEST_F(FileItems, AFileOfAnotherLayoutNamesTheClientsLeftUnserved) {
    // A native file has at least 100 clients; only 1 and 2 are listed here.
    const std::string file = write("two.txt", "i j g[ij]\n1 1 2\n2 2 1\n");
    // Each number brings its own leading space, " 3 4 ... 100", so the list can follow both
    // "clients" and "clients 2" below.
    std::string others;
    for (int client = 3; client <= 100; ++client) {
        others += " " + std::to_string(client);
    }
    EXPECT_EQ(RunCli({"solve", file}).out,
              file + ": infeasible, no facility serves clients" + others + "\n");
    // Client 2 has a cost at facility 2 only, so with just facility 1 open it joins the unserved
    // ones, ahead of 3 to 100.
    EXPECT_EQ(RunCli({"evaluate", file, "--open", "1"}).out,
              file + ": infeasible, no open facility serves clients 2" + others + ", open 1\n");
}

TEST_F(FileItems, ShowConvertsAFile) {
    // Costs of 12.5 and more are wider than the codes' field of 4.
    const std::string file =
        write("threes.orlib", "2 2\n10 3000\n10 3000.0\n1\n0.5 3\n1\n12.5 .25\n");
    const ProgramRun native = RunCli({"show", file});
    ASSERT_EQ(native.exitCode, 0) << native.err;
    // 3000 and 3000.0 count as equal, so the header states one opening cost. The input lists costs
    // client by client, the output facility by facility: client 1's row "0.5 3" ends up as the
    // pairs 1 1 and 2 1.
    EXPECT_EQ(native.out,
              "    i    j  g[ij]  -  Facility,  Client, Transportation cost; 2 facilities, 2 "
              "clients, opening cost 3000.00\r\n"
              "    1    1 0.50\r\n    1    2 12.50\r\n    2    1 3.00\r\n    2    2 0.25\r\n\r\n");
    // The first number of the facility lines is not carried over: 10 in the input, 2 in the
    // output. The costs get two decimals, and the lines end in a bare LF, unlike the CR LF of the
    // native layout.
    EXPECT_EQ(RunCli({"show", file, "--format", "orlib"}).out,
              "2 2\n2 3000.00\n2 3000.00\n1\n0.50 3.00\n1\n12.50 0.25\n");
    // Unequal opening costs go on lines of their own, with client 0.
    const ProgramRun unequal = RunCli({"show", write("small.orlib", SmallOrlib)});
    ASSERT_EQ(unequal.exitCode, 0) << unequal.err;
    EXPECT_EQ(unequal.out,
              "    i    j  g[ij]  -  Facility,  Client, Transportation cost; 2 facilities, 2 "
              "clients, opening costs per facility\r\n"
              "    1    0 1.50\r\n    1    1 0.50\r\n    1    2 4.00\r\n"
              "    2    0 2.25\r\n    2    1 3.00\r\n    2    2 0.25\r\n\r\n");
}

TEST_F(FileItems, StatsOfAFile) {
    const std::string file = write("small.orlib", SmallOrlib);
    // Both clients can be served by both facilities, and on such a tie the first client is named
    // as least and as most served.
    EXPECT_EQ(RunCli({"stats", file}).out,
              file +
                  ": 2 facilities, 2 clients, finite 4, costs 0.25 to 4.00, fixed costs 1.50 to "
                  "2.25, unserved clients none, least served client 1 (2 facilities), most served "
                  "client 1 (2 facilities)\n");
}

// One facility, serving two clients at 3 and 4 and opening at 5: one node proves 12.
TEST_F(FileItems, ACountOfOneIsSaidInTheSingular) {
    const std::string file = write("one.orlib", "1 2\n10 5\n1\n3\n1\n4\n");
    const std::string solved = RunCli({"solve", file}).out;
    // Cutting the path off the front spares escaping it for the pattern. All costs here are whole
    // numbers, so 12 is printed without decimals.
    EXPECT_TRUE(std::regex_match(solved.substr(file.size()),
                                 std::regex(R"(: optimum 12 proven, open 1, bound 12, 1 node, )"
                                            R"(\d+\.\d\d s\n)")))
        << solved;
    EXPECT_EQ(RunCli({"stats", file}).out,
              file +
                  ": 1 facility, 2 clients, finite 2, costs 3 to 4, fixed costs 5 to 5, unserved "
                  "clients none, least served client 1 (1 facility), most served client 1 (1 "
                  "facility)\n");
}

TEST_F(FileItems, AWordIsACodeFirstAndAFileWhenItNamesOne) {
    write("331", SmallOrlib);
    // The program runs inside the folder, so the relative names below refer to the file written
    // there.
    const RunSetup here{folder.path()};
    EXPECT_EQ(RunCli({"evaluate", "./331", "--open", "1,2"}, here).out,
              "./331: cost 4.50, open 1 2\n");
    // Read as a file, 331 would give cost 6.00 for facility 1, so this answer shows that the code
    // won. The 20 characters kept are just the expected text, without the clients that follow.
    EXPECT_EQ(RunCli({"evaluate", "331", "--open", "1"}, here).out.substr(0, 20),
              "code 331: infeasible");
    const ProgramRun neither = RunCli({"solve", "nothing-here"}, here);
    EXPECT_EQ(neither.exitCode, 2);
    EXPECT_EQ(neither.err,
              "uflgen-cli: 'nothing-here' is not a valid integer value, and no instance file has "
              "that name\n");
}

TEST_F(FileItems, ABadFileStopsTheCommandBeforeItPrintsAnything) {
    const std::string file = write("bad.orlib", "2 2\n10 1.5\n10 x\n");
    // Code 32 comes before the bad file, so the empty output shows that the file is read before
    // any result is printed.
    const ProgramRun run = RunCli({"solve", "32", file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "uflgen-cli: " + file +
                           ":3: expected the fixed cost of facility 2 (a decimal such as 7500. or "
                           "6739.725), found 'x'\n");
    // The file is still the bad one, but only the option is reported: options are checked before
    // files are read.
    const ProgramRun option =
        RunCli({"solve", file, "--input-format", "native", "--fixed-cost", "a"});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_EQ(option.err, "uflgen-cli: the fixed cost 'a' is no decimal of 0 or more\n");
}

TEST_F(FileItems, TheReadersWarningsGoToStandardError) {
    const std::string file = write("three.txt", "i j g[ij]\n1 1 2\n3 3 1\n");
    const ProgramRun run = RunCli({"stats", file, "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "uflgen-cli: warning: " + file +
                           ": read as 100 facilities by 100 clients, since a native file whose "
                           "header states no sizes has 100 facilities and 100 clients at least; "
                           "its pairs go up to facility 3 and client 3\n");
}

TEST_F(FileItems, AFileThatCannotBeReadIsNamedWithWhatItIs) {
    const std::string model = write("model.lp", "\\ a model\nMinimize\n cost: 0 x\nEnd\n");
    const std::string pipe = (folder.path() / "pipe.txt").string();
    // Opening a pipe for reading blocks until somebody opens it for writing, and nobody does here,
    // so the program has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {model, model +
                    ":1: this looks like an lp file, a format uflgen writes for solvers but does "
                    "not read; give an instance file in the layout native, orlib or table"},
        {pipe, pipe + ": a named pipe, not a regular file: instance files are read from regular "
                      "files only"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        // The wait only keeps a run that blocks on the pipe from holding up the suite.
        RunningProgram child(UFLGEN_CLI, {"stats", file});
        // Each pass sleeps at least a millisecond, so the limit of 60,000 passes is a minute or
        // more.
        for (int waited = 0; child.Running(); ++waited) {
            ASSERT_LT(waited, 60'000) << "uflgen-cli waits on the file";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const ProgramRun run = child.Wait();
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "uflgen-cli: " + message + "\n");
    }
}

TEST_F(FileItems, ShowWritesAnInstanceWithoutFacilitiesInEveryFormat) {
    const std::string file = write("nothing.orlib", "0 0\n");
    for (InstanceFormat format : AllInstanceFormats()) {
        SCOPED_TRACE(FormatName(format));
        const ProgramRun run = RunCli({"show", file, "--format", std::string(FormatName(format))});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // A default Instance has no facilities and no clients, as the file "0 0" says, so the
        // library's own text for it is the expected output in each format.
        EXPECT_EQ(run.out, InstanceText(format, Instance{}));
    }
}

// A file name is bytes; JSON text is UTF-8. The bytes that are not UTF-8 come out as U+FFFD.
TEST_F(FileItems, JsonLinesNameAFileWhoseNameIsNotUtf8) {
    // The byte E9 opens a three-byte sequence in UTF-8, but a dot follows it, so this one byte is
    // invalid and is replaced by the three bytes EF BF BD of U+FFFD.
    const std::string file = write("caf\xe9.orlib", SmallOrlib);
    const std::string shown = (folder.path() / "caf\xef\xbf\xbd.orlib").string();
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"solve", file, "--json"},
          std::vector<std::string>{"evaluate", file, "--open", "1", "--json"},
          std::vector<std::string>{"stats", file, "--json"}}) {
        SCOPED_TRACE(command[0]);
        const ProgramRun run = RunCli(command);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["file"], shown);
    }
}

// The small file first, so that its line shows the handlers are in place before the signal.
// Code 14 takes one thread seconds, far longer than the signal takes to come.
TEST_F(FileItems, ASignalStopsTheSolveWithItsBestAndExitsWith128PlusIt) {
    const std::string file = write("small.orlib", SmallOrlib);
    // Created empty before the program starts, so that the loop below has a file to read from its
    // first pass.
    const std::filesystem::path out = write("out.txt", "");
    RunningProgram child(UFLGEN_CLI, {"solve", file, "14", "0", "--jobs", "1"},
                         {.outputFile = out});
    // A newline means that the first line is complete. If the program ends without writing one,
    // the check inside stops the test instead of looping on.
    while (ReadFile(out).find('\n') == std::string::npos) {
        ASSERT_TRUE(child.Running()) << "uflgen-cli ended before its first line";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    child.Signal(SIGTERM);
    const ProgramRun stopped = child.Wait();
    EXPECT_EQ(stopped.exitCode, 128 + SIGTERM);
    const std::string text = ReadFile(out);
    // All that follows the first line must be the one line of code 14. Code 0, next in the list,
    // must not appear: the signal ends the whole run, not just the current solve.
    const std::string second = text.substr(text.find('\n') + 1);
    EXPECT_TRUE(std::regex_match(
        second, std::regex(R"(code 14: best \d+ not proven \(interrupted\), open [\d ]+, )"
                           R"(bound \d+, \d+ nodes?, \d+\.\d\d s\n)")))
        << text;
}

}  // namespace
}  // namespace uflgen
