// solve --json --resume FILE: records appended as codes are solved, a run killed part-way and
// run again, and records files that are refused.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "cli_process.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

// Code 15 takes a search of some 3,000 nodes; 32 and 93 are infeasible and reported at once.
const std::vector<std::string> Codes = {"32", "15", "93"};
const std::vector<nlohmann::json> Expected = {
    {{"code", 32},
     {"status", "infeasible"},
     {"value", nullptr},
     {"lower_bound", nullptr},
     {"gap_percent", nullptr},
     {"open_facilities", nlohmann::json::array()},
     {"unserved_clients", {90}}},
    {{"code", 15},
     {"status", "optimal"},
     {"value", 42163},
     {"lower_bound", 42163},
     {"gap_percent", 0.0},
     {"open_facilities", {3, 6, 14, 18, 29, 34, 56, 57, 64, 73, 76, 84, 94, 100}},
     {"unserved_clients", nlohmann::json::array()}},
    {{"code", 93},
     {"status", "infeasible"},
     {"value", nullptr},
     {"lower_bound", nullptr},
     {"gap_percent", nullptr},
     {"open_facilities", nlohmann::json::array()},
     {"unserved_clients", {12}}},
};

std::vector<std::string> SolveArguments(const fs::path& records) {
    // One thread, on which a search takes the same nodes every time.
    std::vector<std::string> arguments = {"solve", "--json",   "--jobs",
                                          "1",     "--resume", records.string()};
    arguments.insert(arguments.end(), Codes.begin(), Codes.end());
    return arguments;
}

std::vector<nlohmann::json> Records(const fs::path& file) {
    std::vector<nlohmann::json> records;
    std::istringstream lines(ReadFile(file));
    for (std::string line; std::getline(lines, line);) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

// The records without the facts that a search need not repeat exactly: its time and, where
// `withNodes` is false, the nodes it took.
std::vector<nlohmann::json> Facts(std::vector<nlohmann::json> records, bool withNodes) {
    for (nlohmann::json& record : records) {
        record.erase("seconds");
        if (!withNodes) {
            record.erase("nodes");
        }
    }
    return records;
}

TEST(Resume, AppendsARecordPerCodeAndSolvesNothingTwice) {
    TemporaryFolder folder;
    const fs::path records = folder.path() / "records.jsonl";
    const ProgramRun first = RunCli(SolveArguments(records));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(Facts(Records(records), false), Expected);

    // Everything is recorded: a second run solves nothing and leaves the file as it was.
    const std::string bytes = ReadFile(records);
    const ProgramRun again = RunCli(SolveArguments(records));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadFile(records), bytes);

    // A code named twice is solved once.
    const fs::path twice = folder.path() / "twice.jsonl";
    ASSERT_EQ(RunCli({"solve", "32", "93", "32", "--json", "--resume", twice.string()}).exitCode,
              0);
    EXPECT_EQ(Facts(Records(twice), false), (std::vector{Expected[0], Expected[2]}));
}

TEST(Resume, ARunKilledPartWayAndRunAgainEndsWithTheRecordsOfAnUninterruptedRun) {
    TemporaryFolder folder;
    const fs::path uninterrupted = folder.path() / "uninterrupted.jsonl";
    ASSERT_EQ(RunCli(SolveArguments(uninterrupted)).exitCode, 0);

    const fs::path records = folder.path() / "records.jsonl";
    RunningProgram child(UFLGEN_CLI, SolveArguments(records));
    // The first record on file means the child is solving code 15: it is killed there.
    while (ReadFile(records).find('\n') == std::string::npos) {
        ASSERT_TRUE(child.Running()) << "uflgen-cli ended before its first record";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(child.Running()) << "uflgen-cli ended before it was killed";
    child.Signal(SIGKILL);
    EXPECT_THROW(child.Wait(), std::runtime_error);  // killed, so it has no exit code
    EXPECT_EQ(Facts(Records(records), false), std::vector{Expected[0]});

    const ProgramRun resumed = RunCli(SolveArguments(records));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(Facts(Records(records), true), Facts(Records(uninterrupted), true));
    EXPECT_EQ(Facts(Records(records), false), Expected);
}

// A batch system's preemption: the solve stopped by the signal prints its line but records
// nothing, so that the run again solves that code in full.
TEST(Resume, ASolveStoppedByASignalIsNotRecorded) {
    TemporaryFolder folder;
    const fs::path records = folder.path() / "records.jsonl";
    RunningProgram child(UFLGEN_CLI, SolveArguments(records));
    while (ReadFile(records).find('\n') == std::string::npos) {
        ASSERT_TRUE(child.Running()) << "uflgen-cli ended before its first record";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    child.Signal(SIGTERM);
    const ProgramRun stopped = child.Wait();
    EXPECT_EQ(stopped.exitCode, 128 + SIGTERM);
    const auto line = nlohmann::json::parse(stopped.out);
    EXPECT_EQ(line["code"], 15);
    EXPECT_EQ(line["status"], "interrupted");
    EXPECT_EQ(Facts(Records(records), false), std::vector{Expected[0]});

    const ProgramRun resumed = RunCli(SolveArguments(records));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(Facts(Records(records), false), Expected);
}

TEST(Resume, AnIncompleteLastLineIsCutOffAndItsCodeSolvedAgain) {
    TemporaryFolder folder;
    const fs::path records = folder.path() / "records.jsonl";
    {
        std::ofstream file(records, std::ios::binary);
        file << Expected[0].dump() << "\n"
             << R"({"code":93,"sta)";
    }
    const ProgramRun run = RunCli({"solve", "32", "93", "--json", "--resume", records.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "uflgen-cli: warning: '" + records.string() +
                           "': cut off an incomplete last line, the record a killed run was "
                           "writing\n");
    EXPECT_EQ(Facts(Records(records), false), (std::vector{Expected[0], Expected[2]}));
}

TEST(Resume, RefusesWhatIsNoRecordsFileBeforeSolvingAnything) {
    struct Case {
        std::string name;
        std::string content;  // of records.jsonl, kept as it was; none for a missing folder
        std::string err;      // the first line of standard error; FILE is the records file
    };
    const std::vector<Case> cases = {
        {"a line that is no JSON", Expected[0].dump() + "\nhello\n",
         "uflgen-cli: line 2 of the records file 'FILE' is not a record of solve --json"},
        {"a line without a code", "{\"status\":\"optimal\"}\n" + Expected[0].dump() + "\n{\"x\":",
         "uflgen-cli: line 1 of the records file 'FILE' is not a record of solve --json"},
        {"a code outside 32 bits", "{\"code\":2147483648}\n",
         "uflgen-cli: line 1 of the records file 'FILE' is not a record of solve --json"},
        {"an optimum without its value",
         Expected[0].dump() + "\n{\"code\":331,\"status\":\"optimal\"}\n",
         "uflgen-cli: line 2 of the records file 'FILE' is not a record of solve --json"},
        {"a status solve never records",
         "{\"code\":331,\"status\":\"interrupted\",\"value\":1,\"lower_bound\":1,"
         "\"open_facilities\":[1]}\n",
         "uflgen-cli: line 1 of the records file 'FILE' is not a record of solve --json"},
        {"a stopped proof without its bound",
         "{\"code\":331,\"status\":\"time_limit\",\"value\":1,\"open_facilities\":[1]}\n",
         "uflgen-cli: line 1 of the records file 'FILE' is not a record of solve --json"},
        {"an infeasible instance with a value",
         "{\"code\":331,\"status\":\"infeasible\",\"value\":1}\n",
         "uflgen-cli: line 1 of the records file 'FILE' is not a record of solve --json"},
        {"a folder that does not exist", "",
         "uflgen-cli: cannot open the records file 'FILE': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        fs::path records = folder.path() / "records.jsonl";
        if (c.content.empty()) {
            records = folder.path() / "missing" / "records.jsonl";
        } else {
            std::ofstream(records, std::ios::binary) << c.content;
        }
        const ProgramRun run = RunCli({"solve", "93", "--json", "--resume", records.string()});
        EXPECT_EQ(run.exitCode, 2);
        std::string err = c.err;
        err.replace(err.find("FILE"), 4, records.string());
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), err);
        if (!c.content.empty()) {
            EXPECT_EQ(ReadFile(records), c.content);
        }
    }

    // Far longer than a record, and without a line end: refused once the line passes the cap,
    // instead of being read whole.
    TemporaryFolder folder;
    const fs::path endless = folder.path() / "endless.jsonl";
    std::ofstream(endless, std::ios::binary) << std::string((16 << 20) + 1, '1');
    const ProgramRun tooLong = RunCli({"solve", "93", "--json", "--resume", endless.string()});
    EXPECT_EQ(tooLong.exitCode, 2);
    EXPECT_EQ(tooLong.err, "uflgen-cli: line 1 of the records file '" + endless.string() +
                               "' is longer than 16777216 bytes, which no record of solve --json "
                               "is\n");
    EXPECT_EQ(fs::file_size(endless), (16u << 20) + 1);

    const ProgramRun withoutJson = RunCli({"solve", "93", "--resume", "records.jsonl"});
    EXPECT_EQ(withoutJson.exitCode, 2);
    EXPECT_TRUE(withoutJson.err.starts_with("uflgen-cli: --resume requires --json\n"))
        << withoutJson.err;
}

// A named pipe with no writer would block the read for ever; it is refused at once. The wait
// below only keeps a blocked run from holding up the suite.
TEST(Resume, RefusesANamedPipeWithoutWaitingOnIt) {
    TemporaryFolder folder;
    const fs::path pipe = folder.path() / "records.jsonl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    RunningProgram child(UFLGEN_CLI, {"solve", "93", "--json", "--resume", pipe.string()});
    for (int waited = 0; child.Running(); ++waited) {
        ASSERT_LT(waited, 60'000) << "uflgen-cli waits on the named pipe";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const ProgramRun run = child.Wait();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "uflgen-cli: the records file '" + pipe.string() + "' is not a regular file\n");
}

}  // namespace
}  // namespace uflgen
