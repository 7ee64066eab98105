// Command lines as a user types them: exit code, messages and the files left in the folder.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli_process.h"
#include "support/folder_entries.h"
#include "support/temporary_folder.h"
#include "uflgen_version.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

// One row is one run of the program. The parameterized test below runs the arguments in a fresh
// folder, then compares exit code, standard error and the folder's listing with the row. Standard
// output is not compared, so a row for stats shows only that the command line was accepted.
struct CommandCase {
    // Also becomes the test's name, with every character but letters and digits turned into '_'.
    // Two names must therefore still differ after that, as GoogleTest refuses duplicate names.
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;  // the whole of standard error, or its start when it ends in "..."
    // In any order, since the test sorts them. A file in a subfolder is given with its folder, as
    // in "out/1.lp".
    std::vector<std::string> files;  // besides "existing.txt" and "out/", which every run has
};

// Ends the messages about options, a missing CODES and a missing command; those about a code, a
// range, an output folder or an unknown command stop without it. It has to stand above the table,
// which joins it to its messages while the file's globals are initialized in order of definition.
const std::string moreInformation = "Run with --help for more information.\n";

// Files are named by the decimal code, however it was spelled: in the first row $14B is 1 * 256 +
// 4 * 16 + 11 = 331 and 0x7FFFFFFF is 2147483647, so with -1 and 0..2 it leaves six files. The
// rows that exit with 2 list no files even where a good code comes before the bad word, as in "1",
// "33 1": the whole command line is checked before the first file is written.
const CommandCase commandCases[] = {
    {"a native series, in every code syntax",
     {"generate", "-1", "$14B", "0..2", "0x7FFFFFFF"},
     0,
     "",
     {"-1.txt", "0.txt", "1.txt", "2.txt", "2147483647.txt", "331.txt"}},
    {"an lp series into a folder",
     {"generate", "1..2", "-f", "lp", "-o", "out"},
     0,
     "",
     {"out/1.lp", "out/2.lp"}},
    {"orlib and mps", {"generate", "7", "--format", "orlib"}, 0, "", {"7.orlib"}},
    {"mps on two threads",
     {"generate", "7..9", "--format", "mps", "--jobs", "2", "-o", "out"},
     0,
     "",
     {"out/7.mps", "out/8.mps", "out/9.mps"}},
    {"an infeasible code is written and named in a warning",
     {"generate", "31..33"},
     0,
     "uflgen-cli: warning: code 32: client 90 is served by no facility; the instance is "
     "infeasible\n",
     {"31.txt", "32.txt", "33.txt"}},
    {"a code not in the window's syntax",
     {"generate", "1", "33 1"},
     2,
     "uflgen-cli: '33 1' is not a valid integer value\n",
     {}},
    {"a reversed range",
     {"generate", "10..5"},
     2,
     "uflgen-cli: range '10..5' is reversed: 10 is above 5\n",
     {}},
    {"an unknown format",
     {"generate", "1", "--format", "xml"},
     2,
     "uflgen-cli: --format: xml not in {native,orlib,lp,mps}\n" + moreInformation,
     {}},
    {"a missing output folder",
     {"generate", "1", "-o", "missing"},
     2,
     "uflgen-cli: output folder 'missing' does not exist\n",
     {}},
    {"an output folder that is a file",
     {"generate", "1", "-o", "existing.txt"},
     2,
     "uflgen-cli: output folder 'existing.txt' is not a folder\n",
     {}},
    {"no codes", {"generate"}, 2, "uflgen-cli: CODES is required\n" + moreInformation, {}},
    {"no threads", {"generate", "1", "--jobs", "0"}, 2, "uflgen-cli: --jobs: Value 0...", {}},
    {"no command", {}, 2, "uflgen-cli: A subcommand is required\n" + moreInformation, {}},
    {"a mistyped option in the place of the command",
     {"--versio"},
     2,
     "uflgen-cli: The following argument was not expected: --versio\n" + moreInformation,
     {}},
    {"an unknown short option before the command",
     {"-v", "generate", "1"},
     2,
     "uflgen-cli: The following argument was not expected: -v\n" + moreInformation,
     {}},
    {"an unknown command",
     {"solve-it", "1"},
     2,
     "uflgen-cli: 'solve-it' is not a command; the commands are generate, show, stats, solve, "
     "evaluate, families\n",
     {}},
    {"a sign before a hexadecimal prefix, taken for an option by the parser",
     {"generate", "1", "-$10"},
     2,
     "uflgen-cli: '-$10' is not a valid integer value\n",
     {}},
    {"two signs",
     {"stats", "--5"},
     2,
     "uflgen-cli: '--5' is not a valid integer value, and no instance file has that name\n",
     {}},
    {"a path to no file, which no code can be",
     {"stats", "./missing.txt", "no-folder/331"},
     2,
     "uflgen-cli: cannot read './missing.txt': No such file or directory\n",
     {}},
    {"show with a sign before a hexadecimal prefix",
     {"show", "-$14B"},
     2,
     "uflgen-cli: '-$14B' is not a valid integer value, and no instance file has that name\n",
     {}},
    {"an unknown option among the codes",
     {"generate", "1", "--jbos", "2", "-y"},
     2,
     "uflgen-cli: The following arguments were not expected: --jbos -y\n" + moreInformation,
     {}},
    {"show takes one code",
     {"show", "331", "332"},
     2,
     "uflgen-cli: show takes one code, not 2: 331 332\n",
     {}},
    {"show takes one code, not a range",
     {"show", "1..3"},
     2,
     "uflgen-cli: show takes one code, not the range '1..3'\n",
     {}},
    {"an output folder that is a file, with a slash",
     {"generate", "1", "-o", "existing.txt/"},
     2,
     "uflgen-cli: output folder 'existing.txt/' is not a folder\n",
     {}},
    {"threads that are not a whole number",
     {"generate", "1", "--jobs", "abc"},
     2,
     "uflgen-cli: --jobs: 'abc' is not a whole number\n" + moreInformation,
     {}},
    {"an open facility that is no whole number",
     {"evaluate", "331", "--open", "6,0x10"},
     2,
     "uflgen-cli: --open: '0x10' is not a whole number\n" + moreInformation,
     {}},
    {"an empty list of open facilities",
     {"evaluate", "331", "--open", ""},
     2,
     "uflgen-cli: --open: '' is not a whole number\n" + moreInformation,
     {}},
    {"open facilities that are only spaces",
     {"evaluate", "331", "--open", " "},
     2,
     "uflgen-cli: --open: ' ' is not a whole number\n" + moreInformation,
     {}},
    {"an open facility beyond any number of facilities",
     {"evaluate", "331", "--open", "6 99999999999"},
     2,
     "uflgen-cli: --open: '99999999999' is too large for a facility number\n" + moreInformation,
     {}},
    {"a terminal escape in a code is shown escaped",
     {"generate", "1", "\x1b]0;owned\a33"},
     2,
     "uflgen-cli: '\\x1b]0;owned\\x0733' is not a valid integer value\n",
     {}},
    {"a line end in a folder name is shown escaped",
     {"generate", "1", "-o", "new\nline"},
     2,
     "uflgen-cli: output folder 'new\\nline' does not exist\n",
     {}},
    {"a control character in an unknown option is shown escaped",
     {"stats", "1", "--js\x7fon"},
     2,
     "uflgen-cli: The following argument was not expected: --js\\x7fon\n" + moreInformation,
     {}},
    {"a code beyond 32 bits",
     {"generate", "4294967296"},
     2,
     "uflgen-cli: '4294967296' is outside the signed 32-bit range of codes -2147483648 .. "
     "2147483647 ($0 .. $FFFFFFFF in hexadecimal)\n",
     {}},
    {"a hexadecimal code beyond 32 bits, at the end of a range",
     {"generate", "1..$100000000"},
     2,
     "uflgen-cli: range '1..$100000000': '$100000000' is outside the signed 32-bit range of codes "
     "-2147483648 .. 2147483647 ($0 .. $FFFFFFFF in hexadecimal)\n",
     {}},
    {"a negative code beyond 32 bits, where a file could be named",
     {"show", "-2147483649"},
     2,
     "uflgen-cli: '-2147483649' is outside the signed 32-bit range of codes -2147483648 .. "
     "2147483647 ($0 .. $FFFFFFFF in hexadecimal), and no instance file has that name\n",
     {}},
    {"a word that is neither a code nor a file",
     {"stats", "1", "nosuchfile.txt"},
     2,
     "uflgen-cli: 'nosuchfile.txt' is not a valid integer value, and no instance file has that "
     "name\n",
     {}},
    {"a bad range where a file could be named",
     {"show", "1..x"},
     2,
     "uflgen-cli: range '1..x': 'x' is not a valid integer value, and no instance file has that "
     "name\n",
     {}},
    {"stats in the window's syntax",
     {"stats", "x"},
     2,
     "uflgen-cli: 'x' is not a valid integer value, and no instance file has that name\n",
     {}},
    {"a format in capitals", {"generate", "7", "--format", "ORLIB"}, 0, "", {"7.orlib"}},
    {"an input format in capitals", {"stats", "7", "--input-format", "Table"}, 0, "", {}},
    {"an input format that is only written",
     {"stats", "7", "--input-format", "lp"},
     2,
     "uflgen-cli: --input-format: lp is a format uflgen writes for solvers but does not read; "
     "the formats read are native, orlib or table\n" +
         moreInformation,
     {}},
};

// GoogleTest finds this through the namespace of CommandCase, so it has to stay beside the type.
// Without it a failure would show the row as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// Adds nothing to the base, which supplies GetParam(). The suite is known by this class's name, so
// TEST_P and INSTANTIATE_TEST_SUITE_P must both use it.
class CommandLineTest : public testing::TestWithParam<CommandCase> {};

// The checks are all EXPECT, so a row that fails on its exit code still reports its message and
// its files, which together tell how far the run got.
TEST_P(CommandLineTest, ExitCodeMessageAndFiles) {
    const CommandCase& c = GetParam();
    TemporaryFolder folder;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the child starts.
    std::ofstream(folder.path() / "existing.txt") << "keep me";
    // Rows with "-o out" need the folder in place, because the program refuses a missing output
    // folder instead of creating it.
    fs::create_directory(folder.path() / "out");

    // The child works inside the temporary folder, so relative names such as "out" and
    // "existing.txt" refer to the entries just made, and files written without -o land there too.
    const ProgramRun run = RunCli(c.arguments, {.folder = folder.path()});

    EXPECT_EQ(run.exitCode, c.exitCode);
    // A row that ends in "..." pins only the start of the message. "uflgen-cli: --jobs: Value
    // 0..." has 30 characters, of which the first 27 are compared. An empty err does not end in
    // dots, so it demands that standard error be empty.
    if (c.err.ends_with("...")) {
        EXPECT_TRUE(run.err.starts_with(c.err.substr(0, c.err.size() - 3))) << run.err;
    } else {
        EXPECT_EQ(run.err, c.err);
    }
    // A copy, since the row is a constant shared with the test framework.
    std::vector<std::string> files = c.files;
    files.push_back("existing.txt");
    files.push_back("out");
    // Vectors compare entry by entry, so both sides need the same order. The lp row becomes
    // "existing.txt", "out", "out/1.lp", "out/2.lp": a folder comes before its contents because it
    // is a prefix of their names.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(FolderEntries(folder.path()), files);
    // The listing shows only that the file is still there; its text shows that a run given it as
    // output folder did not overwrite it.
    EXPECT_EQ(ReadFile(folder.path() / "existing.txt"), "keep me");
}

// GoogleTest allows only letters, digits and '_' in a parameter's name, hence the replacement:
// "show takes one code, not a range" becomes "show_takes_one_code__not_a_range", with the comma
// and the space each giving a '_'.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, testing::ValuesIn(commandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             std::string name;
                             for (char c : info.param.name) {
                                 // The cast matters where char is signed: std::isalnum is
                                 // undefined for negative values other than EOF.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(CommandLine, VersionAndHelp) {
    const ProgramRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compares the whole output, so a second line or a missing line end fails.
    EXPECT_EQ(version.out, std::string("uflgen-cli ") + Version + "\n");

    // Help is asked for at the top and under commands, in the long and the short spelling. It must
    // come on standard output with exit code 0 and leave standard error empty, unlike the messages
    // for a bad command line.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"generate", "--help"}, {"show", "-h"}, {"stats", "--help"}}) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const ProgramRun help = RunCli(arguments);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("Usage: uflgen-cli"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
    const ProgramRun help = RunCli({"--help"});
    for (const char* command : {"generate", "show", "stats"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    // The option belongs to generate, so this tells the command's own help from the general one.
    EXPECT_NE(RunCli({"generate", "--help"}).out.find("--jobs"), std::string::npos);
}

// An option of the help and its description stand at least two spaces apart, or the description
// starts the next line, under the others.
TEST(CommandLine, EveryDescriptionOfTheHelpStandsApartFromItsOption) {
    // Descriptions begin at index 30, so indexes 28 and 29 have to be blank. With its indent of
    // two, an option may thus take up to 26 characters before its description has to move to the
    // next line.
    constexpr std::size_t column = 30;
    for (const char* command : {"generate", "show", "stats", "solve", "evaluate"}) {
        SCOPED_TRACE(command);
        std::istringstream help(RunCli({command, "--help"}).out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(help, line);) {
            lines.push_back(line);
        }
        // Stops one short of the end because each step also looks at the next line. Writing i + 1
        // on the left keeps the bound right for no lines at all, where size() - 1 would wrap
        // around.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            // Options are indented by exactly two spaces; a third marks the continuation of a
            // description. Reading line[2] is valid even for a line of just two spaces, as a
            // string's index size() yields the null character. The size test also ensures that the
            // substr below starts within the line.
            if (!line.starts_with("  ") || line[2] == ' ' || line.size() <= column) {
                continue;  // no option, or no description beside it
            }
            // An option too long for its column passes only if the next line is blank up to the
            // column, which means its description starts there.
            const bool descriptionBelow = lines[i + 1].starts_with(std::string(column, ' '));
            EXPECT_TRUE(descriptionBelow || line.substr(column - 2, 2) == "  ") << line;
        }
    }
}

// Help and the version are output like any other, so a failure to write them is one as well.
TEST(CommandLine, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* word : {"--help", "--version"}) {
        SCOPED_TRACE(word);
        // Opening /dev/full succeeds on Linux and every write to it fails for lack of space, so
        // the failure shows only when the output is actually written or flushed.
        const ProgramRun run = RunCli({word}, {.outputFile = "/dev/full"});
        // Exit code 1 stands for a failure while running; a command line that is refused gives 2.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  "uflgen-cli: cannot write to standard output: No space left on device\n");
    }
}

// The default of --jobs, which the help shows, follows the CPUs the process may run on, not
// the machine's.
TEST(CommandLine, JobsDefaultToTheCpusOfTheProcess) {
    // One CPU can be tried anywhere, two only where the test itself has them to give. With both, a
    // default fixed at either number would fail.
    std::vector<int> counts = {1};
    if (TestCpus() >= 2) {
        counts.push_back(2);
    }
    for (const char* command : {"generate", "stats", "solve"}) {
        for (int cpus : counts) {
            SCOPED_TRACE(std::string(command) + " on " + std::to_string(cpus));
            const ProgramRun help = RunCli({command, "--help"}, {.cpus = cpus});
            // The line end after the number is part of the match: without it "=1" would also be
            // found in "=16".
            EXPECT_NE(help.out.find("--jobs INT:INT in [1 - 1024]=" + std::to_string(cpus) + "\n"),
                      std::string::npos)
                << help.out;
        }
    }
}

}  // namespace
}  // namespace uflgen
