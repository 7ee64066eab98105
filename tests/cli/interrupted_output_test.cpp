// A command stopped by a signal while it prints records: only whole lines reach standard output,
// and the program exits with 128 + the signal.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temporary_folder.h"

namespace uflgen {
namespace {

struct Case {
    std::string name;
    // Prints far more than a pipe holds, so that it cannot have finished while the test has read
    // only the first byte.
    std::vector<std::string> arguments;
    std::string line;  // every line printed matches it, its line end aside
};

const Case cases[] = {
    {"stats", {"stats", "0..999", "--jobs", "2"}, R"(code \d+: finite \d+, costs .*)"},
    {"stats as JSON", {"stats", "0..999", "--json"}, R"(\{"code":\d+,.*\})"},
    {"evaluate", {"evaluate", "0..999", "--open", "1"}, R"(code \d+: infeasible, .*, open 1)"},
    {"show", {"show", "331", "--format", "mps"}, R"([^\n]*)"},
};

// Reads the descriptor to its end.
std::string ReadToEnd(int descriptor) {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(descriptor, chunk, sizeof chunk)) != 0;) {
        if (n < 0) {
            ADD_FAILURE() << "read failed";
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

// Standard output is a named pipe that the test leaves full while it signals, so that the
// program is stopped in the middle of its output, wherever the pipe cut it.
TEST(InterruptedOutput, OnlyWholeLinesThen128PlusTheSignal) {
    for (const Case& c : cases) {
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(c.name + ", " + sigabbrev_np(signal));
            TemporaryFolder folder;
            const auto pipe = folder.path() / "out";
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            RunningProgram child(UFLGEN_CLI, c.arguments, {.outputFile = pipe});
            const int out = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(out, 0);
            char first = 0;
            ASSERT_EQ(::read(out, &first, 1), 1) << "nothing printed";
            child.Signal(signal);
            const std::string text = first + ReadToEnd(out);
            ::close(out);
            EXPECT_EQ(child.Wait().exitCode, 128 + signal);
            ASSERT_EQ(text.back(), '\n')
                << text.substr(text.size() - std::min<std::size_t>(80, text.size()));
            const std::regex line(c.line);
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = text.find('\n', start);
                const std::string each = text.substr(start, end - start);
                EXPECT_TRUE(std::regex_match(each, line)) << each;
                start = end + 1;
            }
        }
    }
}

}  // namespace
}  // namespace uflgen
