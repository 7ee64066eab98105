/*
 * Forks, runs the callable in the child and sends its text back through a pipe. The parent reads
 * up to end of file, then reaps the child and throws unless it exited with 0. The message of a
 * caught exception travels as ordinary text with exit status 0, so the caller sees it as a result.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

#include "support/drop_root.h"

namespace uflgen {

namespace {

constexpr int ChildFailed = 99;

[[noreturn]] void Report(int channel, const std::function<std::string()>& body, bool dropRoot) {
    if (dropRoot && !DropRoot()) {
        ::_exit(ChildFailed);
    }
    std::string text;
    try {
        text = body();
    } catch (const std::exception& error) {
        text = error.what();
    }
    const bool sent =
        ::write(channel, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : ChildFailed);
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body, bool dropRoot) {
    int channel[2];
    if (::pipe(channel) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        ::close(channel[0]);
        Report(channel[1], body, dropRoot);
    }
    ::close(channel[1]);
    std::string text;
    char chunk[256];
    // Reading comes before waitpid: a text larger than the pipe's buffer would block the child's
    // write while the parent waited for its exit.
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the child failed with status " + std::to_string(status));
    }
    return text;
}

}  // namespace uflgen
