// generate: the bytes of the files, the series on several threads, failures part-way and the
// progress bar.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include <uflgen/generation/instance_file.h>

#include "cli/instance_series.h"
#include "cli/interrupt_signals.h"
#include "cli_process.h"
#include "support/child_process.h"
#include "support/drop_root.h"
#include "support/folder_entries.h"
#include "support/names_in_the_way.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NativeNames(const std::vector<InstanceCode>& codes) {
    std::vector<std::string> names;
    for (InstanceCode code : codes) {
        names.push_back(std::to_string(code) + ".txt");
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<InstanceCode> Range(InstanceCode first, InstanceCode last) {
    std::vector<InstanceCode> codes;
    for (InstanceCode code = first; code <= last; ++code) {
        codes.push_back(code);
    }
    return codes;
}

// The bytes the window saves for the code, through the library's own writer.
std::string WindowFile(InstanceCode code) {
    static TemporaryFolder reference;
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    const fs::path path = reference.path() / "reference.txt";
    WriteInstanceFile(path, matrix);
    return ReadFile(path);
}

void ExpectWindowFiles(const fs::path& folder, const std::vector<InstanceCode>& codes) {
    for (InstanceCode code : codes) {
        ASSERT_EQ(ReadFile(folder / (std::to_string(code) + ".txt")), WindowFile(code))
            << "code " << code;
    }
}

// The bytes of `uflgen-cli show CODE`, run once per code.
const std::string& ShowBytes(InstanceCode code) {
    static std::map<InstanceCode, std::string> shown;
    auto [entry, added] = shown.try_emplace(code);
    if (added) {
        const ProgramRun run = RunCli({"show", std::to_string(code)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        entry->second = run.out;
    }
    return entry->second;
}

// The folder holds exactly the native files of the codes, each with the bytes `show` prints.
void ExpectShownFiles(const fs::path& folder, const std::vector<InstanceCode>& codes) {
    EXPECT_EQ(FolderEntries(folder), NativeNames(codes));
    for (InstanceCode code : codes) {
        ASSERT_EQ(ReadFile(folder / (std::to_string(code) + ".txt")), ShowBytes(code))
            << "code " << code;
    }
}

TEST(Generate, NativeFilesAreTheWindowsBytesOnOneThreadOrMany) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<InstanceCode> codes;
    };
    // $FFFFFFFE names -2 a second time; its file is simply written twice.
    std::vector<InstanceCode> mixed = {INT32_MIN, -2, INT32_MAX, 331};
    for (InstanceCode code : Range(-3, 3)) {
        mixed.push_back(code);
    }
    const Case cases[] = {
        {{"generate", "-3..3", "0x7FFFFFFF", "$FFFFFFFE", "-2147483648", "$14B"}, mixed},
        {{"generate", "-200..200", "--jobs", "4"}, Range(-200, 200)},
        {{"generate", "-200..200", "--jobs", "1"}, Range(-200, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        TemporaryFolder folder;
        const ProgramRun run = RunCli(c.arguments, {.folder = folder.path()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(FolderEntries(folder.path()), NativeNames(c.codes));
        ExpectWindowFiles(folder.path(), c.codes);
    }
}

TEST(Generate, ExistingFilesAreReplacedWhole) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "5.txt") << std::string(40000, 'x');
    std::ofstream(folder.path() / "6.txt") << "short";
    const ProgramRun run = RunCli({"generate", "4..6"}, {.folder = folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FolderEntries(folder.path()), NativeNames({4, 5, 6}));
    ExpectWindowFiles(folder.path(), {4, 5, 6});
}

// A folder in the way of the fifth file: the four before it stay, complete, and nothing else is
// left; with several threads, files after it may be finished too, but none is left half-written.
TEST(Generate, AFailurePartWayKeepsTheFinishedFiles) {
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        TemporaryFolder folder;
        fs::create_directory(folder.path() / "5.txt");
        // Below 32, the first code with an unserved client: other threads may get further than
        // the failure, and a warning of theirs would join the message.
        const ProgramRun run = RunCli({"generate", "1..31", "-j", jobs}, {.folder = folder.path()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "uflgen-cli: code 5: cannot write './5.txt': Is a directory\n");
        const auto entries = FolderEntries(folder.path());
        EXPECT_TRUE(fs::is_directory(folder.path() / "5.txt"));
        for (InstanceCode code : {1, 2, 3, 4}) {
            EXPECT_TRUE(std::count(entries.begin(), entries.end(), std::to_string(code) + ".txt"))
                << "code " << code;
        }
        for (const std::string& name : entries) {
            ASSERT_FALSE(name.starts_with(".")) << name;
            if (name != "5.txt") {
                const InstanceCode code = std::stoi(name);
                ASSERT_EQ(ReadFile(folder.path() / name), WindowFile(code)) << name;
            }
        }
        if (std::string(jobs) == "1") {
            EXPECT_EQ(FolderEntries(folder.path()), NativeNames({1, 2, 3, 4, 5}));
        }
    }
}

// What stands at the name of the fifth file: on one thread, the series replaces a regular file
// (or a link to one, or to nothing) and goes on, or stops there with the name as it was.
TEST(Generate, OnlyARegularFileAtTheNameIsReplaced) {
    for (const NameInTheWay& c : NamesInTheWay()) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        PlaceInTheWay(c, folder.path(), "5.txt");
        std::vector<std::string> entries = FolderEntries(folder.path());
        entries.push_back("4.txt");
        const ProgramRun run =
            RunCli({"generate", "4..6", "--jobs", "1"}, {.folder = folder.path()});
        if (c.replaced) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            entries.push_back("6.txt");
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "uflgen-cli: code 5: cannot write './5.txt': " + c.reason + "\n");
        }
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(FolderEntries(folder.path()), entries);
        ExpectAfterTheWrite(c, folder.path(), "5.txt", ShowBytes(5));
    }
}

// A write that fails inside the file (here at a file-size limit) leaves the old file as it was.
TEST(Generate, AFailedWriteLeavesNoHalfFile) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "1.txt") << "keep me";
    const ProgramRun run = RunCli({"generate", "1..3", "--format", "mps", "--jobs", "1"},
                                  {.folder = folder.path(), .fileSizeLimit = 10000});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "uflgen-cli: code 1: cannot write './1.mps': File too large\n");
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"1.txt"});
    EXPECT_EQ(ReadFile(folder.path() / "1.txt"), "keep me");
}

// As nobody, whom the permission bits bind: 332 keeps its 0600, and the series, on one thread,
// stops at the read-only 333, which stays as it was.
TEST(Generate, AReadOnlyFileIsAFailedFileAndAReplacedOneKeepsItsMode) {
    TemporaryFolder folder;
    GiveToNobody(folder.path());
    for (const auto& [name, mode] :
         {std::pair{"332.txt", fs::perms::owner_read | fs::perms::owner_write},
          std::pair{"333.txt",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read}}) {
        std::ofstream(folder.path() / name) << "old";
        GiveToNobody(folder.path() / name);
        fs::permissions(folder.path() / name, mode);
    }
    const ProgramRun run = RunCli({"generate", "331..334", "--jobs", "1"},
                                  {.folder = folder.path(), .dropRoot = true});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "uflgen-cli: code 333: cannot write './333.txt': Permission denied\n");
    EXPECT_EQ(FolderEntries(folder.path()), NativeNames({331, 332, 333}));
    EXPECT_EQ(ReadFile(folder.path() / "332.txt"), ShowBytes(332));
    EXPECT_EQ(fs::status(folder.path() / "332.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(folder.path() / "333.txt"), "old");
}

// No thread can start for nobody under a process limit of 0: the series goes on, on the calling
// thread alone, and says so.
TEST(Generate, ThreadsThatCannotStartSlowTheSeriesButDoNotStopIt) {
    TemporaryFolder folder;
    GiveToNobody(folder.path());
    // LeakSanitizer, where it is built in, needs a thread of its own at the exit.
    const ProgramRun run = RunCli({"generate", "0..40", "--jobs", "3"},
                                  {.folder = folder.path(),
                                   .dropRoot = true,
                                   .processLimit = 0,
                                   .environment = {"ASAN_OPTIONS=detect_leaks=0"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "uflgen-cli: warning: cannot start 2 of the 3 threads (Resource temporarily "
              "unavailable); writing on 1\n"
              "uflgen-cli: warning: code 32: client 90 is served by no facility; the instance is "
              "infeasible\n");
    ExpectShownFiles(folder.path(), Range(0, 40));
}

TEST(Generate, AFolderThatCannotBeWrittenIsBadInput) {
    TemporaryFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const fs::path locked = folder.path() / "locked";
    fs::create_directory(locked);
    GiveToNobody(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const ProgramRun run =
        RunCli({"generate", "1..3", "-o", "locked"}, {.folder = folder.path(), .dropRoot = true});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "uflgen-cli: output folder 'locked' cannot be written: Permission denied\n");
    EXPECT_TRUE(FolderEntries(locked).empty());
}

// With a standard descriptor closed, the folder or a file would take its number, and a warning
// (code 32 has one) would land in a file; the program opens the closed ones on /dev/null first.
TEST(Generate, ClosedStandardDescriptorsCorruptNoFile) {
    struct Case {
        std::string name;
        std::vector<int> closed;
        std::string jobs;
    };
    const Case cases[] = {
        {"all three closed", {0, 1, 2}, "2"},
        {"output and error closed", {1, 2}, "2"},
        {"error closed", {2}, "3"},
        {"input closed", {0}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const ProgramRun run = RunCli({"generate", "0..40", "--jobs", c.jobs},
                                      {.folder = folder.path(), .closedDescriptors = c.closed});
        EXPECT_EQ(run.exitCode, 0);
        ExpectShownFiles(folder.path(), Range(0, 40));
    }
    // Standard output closed is written to /dev/null, not refused.
    EXPECT_EQ(RunCli({"stats", "1..3"}, {.closedDescriptors = {1}}).exitCode, 0);
}

// Waits until the file appears; a test fails, rather than hangs, when it never does.
void WaitForFile(const fs::path& file) {
    for (int wait = 0; !fs::exists(file); ++wait) {
        ASSERT_LT(wait, 60000) << file << " did not appear";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What a series stopped by a signal leaves: only whole files, of a run of codes from 0 (the
// threads may finish theirs out of order), and no temporary file.
void ExpectWholeFilesOnly(const fs::path& folder) {
    const std::vector<std::string> entries = FolderEntries(folder);
    for (const std::string& name : entries) {
        ASSERT_FALSE(name.starts_with(".")) << "a temporary file is left: " << name;
        ASSERT_EQ(ReadFile(folder / name), WindowFile(std::stoi(name))) << name;
    }
    EXPECT_GT(entries.size(), 10u);
}

// The series is far longer than any machine writes before the signal; the files 0 .. 9 exist
// already, so the first files are replacements, made through a named link even on the unnamed
// path.
const std::vector<std::string> endlessSeries = {"generate", "0..2000000000", "--jobs", "2"};

void PlaceOldFiles(const fs::path& folder) {
    for (int code = 0; code < 10; ++code) {
        std::ofstream(folder / (std::to_string(code) + ".txt")) << "old";
    }
}

TEST(Generate, ASignalStopsTheSeriesWithWholeFilesOnly) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        TemporaryFolder folder;
        PlaceOldFiles(folder.path());
        RunningProgram series(UFLGEN_CLI, endlessSeries, {.folder = folder.path()});
        WaitForFile(folder.path() / "10.txt");
        series.Signal(signal);
        const ProgramRun run = series.Wait();
        EXPECT_EQ(run.exitCode, 128 + signal);
        // Quiet, as after any signal; only the warning of infeasible codes such as 32 is there,
        // whole.
        EXPECT_EQ(run.err.find("uflgen-cli: code"), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.empty() || (run.err.starts_with("uflgen-cli: warning: ") &&
                                        run.err.find('\n') == run.err.size() - 1))
            << run.err;
        ExpectWholeFilesOnly(folder.path());
    }
}

// The same on the path of file systems without unnamed temporary files, where every file has a
// named temporary: the series runs in a child process of the test, which signals itself.
TEST(Generate, ASignalStopsASeriesOfNamedTemporariesWithWholeFilesOnly) {
    TemporaryFolder folder;
    PlaceOldFiles(folder.path());
    const std::string outcome = RunInChild([&] {
        std::jthread signaller([&] {
            WaitForFile(folder.path() / "10.txt");
            ::kill(::getpid(), SIGINT);
        });
        const OutputFolder output(folder.path(), Temporaries::Named);
        try {
            WriteSeries(NameList({endlessSeries[1]}), output, InstanceFormat::Native, 2);
        } catch (const Interrupted& interrupted) {
            return "exit code " + std::to_string(interrupted.exitCode());
        }
        return std::string("not interrupted");
    });
    EXPECT_EQ(outcome, "exit code 130");
    ExpectWholeFilesOnly(folder.path());
}

// The warning of the codes 1 .. count, of which 32, 93 and 251 are infeasible for a count from
// 251 to 1351.
std::string InfeasibleUpTo(int count) {
    return "uflgen-cli: warning: 3 of the " + std::to_string(count) +
           " instances are infeasible, a client of each served by no facility: code 32, code 93, "
           "code 251\n";
}

// The one warning names the codes in their order and only those before a failure, which comes
// after it, so that standard error reads the same on any number of threads.
TEST(Generate, TheWarningAndTheFailureComeInTheOrderOfTheCodes) {
    TemporaryFolder failing;
    fs::create_directory(failing.path() / "251.txt");
    for (const char* jobs : {"1", "2", "4", "8"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        TemporaryFolder folder;
        const ProgramRun run =
            RunCli({"generate", "1..400", "-j", jobs}, {.folder = folder.path()});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, InfeasibleUpTo(400));

        const ProgramRun failed =
            RunCli({"generate", "1..400", "-j", jobs}, {.folder = failing.path()});
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_EQ(failed.err,
                  "uflgen-cli: warning: 2 of the 400 instances are infeasible, a client of each "
                  "served by no facility: code 32, code 93\n"
                  "uflgen-cli: code 251: cannot write './251.txt': Is a directory\n");
    }
}

// A terminal ends each line in CR LF.
std::string AsOnTerminal(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

TEST(Generate, ProgressBarOnlyOnATerminalAndForLongSeries) {
    struct Case {
        std::string name;
        int count;  // of the codes 1..count
        std::string jobs;
        bool terminal;
        bool bar;
    };
    // Codes 32, 93 and 251 are infeasible, so each series also prints a warning.
    const Case cases[] = {
        {"long series on a terminal", 400, "1", true, true},
        {"on several threads", 400, "3", true, true},
        {"not a terminal", 400, "1", false, false},
        {"the shortest series with a bar", 301, "1", true, true},
        {"a few hundred files", 300, "1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string count = std::to_string(c.count);
        const ProgramRun run = RunCli({"generate", "1.." + count, "--jobs", c.jobs},
                                      {.folder = folder.path(), .errorIsTerminal = c.terminal});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (!c.bar) {
            EXPECT_EQ(run.err,
                      c.terminal ? AsOnTerminal(InfeasibleUpTo(c.count)) : InfeasibleUpTo(c.count));
            continue;
        }
        // Drawn at the start, above each warning again, full at the end, and then ended.
        EXPECT_TRUE(run.err.starts_with("\r[" + std::string(40, '.') + "]   0% 0/" + count))
            << run.err;
        EXPECT_TRUE(run.err.ends_with("\r[" + std::string(40, '#') + "] 100% " + count + "/" +
                                      count + "\r\n"))
            << run.err;
        EXPECT_NE(run.err.find("\r\033[K" + AsOnTerminal(InfeasibleUpTo(c.count))),
                  std::string::npos);
    }
}

// The first few of many infeasible codes and how many more, once, with the files written or
// left out.
TEST(Generate, ManyInfeasibleCodesGiveOneWarning) {
    struct Case {
        std::vector<std::string> options;
        std::string warning;
        std::size_t files;
    };
    // 17 of the codes 0 .. 4999 are infeasible.
    const std::string many =
        "uflgen-cli: warning: 17 of the 5000 instances are infeasible, a client of each served "
        "by no facility: code 32, code 93, code 251, code 1352, code 1379 and 12 more";
    const Case cases[] = {
        {{}, many, 5000},
        {{"--skip-infeasible"}, many, 5000 - 17},
        {{"--skip-infeasible", "--jobs", "3"}, many, 5000 - 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "" : c.options.back());
        TemporaryFolder folder;
        std::vector<std::string> arguments = {"generate", "0..4999", "--format", "lp"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = RunCli(arguments, {.folder = folder.path()});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err,
                  c.warning + (c.files == 5000 ? "" : "; their files are left out") + "\n");
        EXPECT_EQ(FolderEntries(folder.path()).size(), c.files);
        EXPECT_EQ(fs::exists(folder.path() / "32.lp"), c.files == 5000);
    }
}

}  // namespace
}  // namespace uflgen
