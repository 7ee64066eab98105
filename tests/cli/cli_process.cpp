/*
 * Runs the command-line program in a child process, either waiting for it and collecting its
 * output and exit code, or leaving it in the background with its output discarded. Both ways build
 * the argument array, fork, and let the child set up its folder, limits, descriptors and user
 * before exec. Captured output goes to temporary files read after the child ends, except that
 * standard error may go to a pseudo-terminal, which the parent must read while the child runs.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace uflgen {

namespace {

constexpr uid_t Nobody = 65534;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + " failed"); }

std::string ReadAll(FILE* file) {
    // The child wrote through a descriptor that shares this file's offset, which therefore stands
    // past its output.
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
    }
    return text;
}

// A terminal whose slave side the parent also holds open, so that reading the master never
// fails just because the child has not opened its side yet.
struct Terminal {
    int master = -1;
    int slave = -1;
    std::string slaveName;
};

Terminal OpenTerminal() {
    Terminal terminal;
    terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal.master < 0 || ::grantpt(terminal.master) != 0 ||
        ::unlockpt(terminal.master) != 0) {
        Fail("posix_openpt");
    }
    terminal.slaveName = ::ptsname(terminal.master);
    terminal.slave = ::open(terminal.slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (terminal.slave < 0) {
        Fail("opening the terminal");
    }
    return terminal;
}

// In the child: only async-signal-safe calls until exec; any failure exits with 127.
[[noreturn]] void StartCli(const std::vector<char*>& argv, const CliSetup& setup, int out, int err,
                           const Terminal& terminal) {
    if (!setup.folder.empty() && ::chdir(setup.folder.c_str()) != 0) {
        ::_exit(127);
    }
    if (setup.fileSizeLimit) {
        // An ignored signal stays ignored across exec, so a write past the limit fails with EFBIG
        // instead of killing the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(127);
        }
    }
    if (setup.errorIsTerminal) {
        ::setsid();
        err = terminal.slave;
    }
    const int in = ::open("/dev/null", O_RDONLY);
    if (setup.outputFile) {
        // Without O_CREAT the file must exist already; a relative path starts from setup.folder,
        // since chdir came first.
        out = ::open(setup.outputFile->c_str(), O_WRONLY);
    }
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
        ::_exit(127);
    }
    // The user changes last: once it is no longer root, the process may not change its groups.
    if (setup.dropRoot && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
        ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Reads the terminal while the child runs, so that it never blocks on a full terminal buffer.
int WaitReadingTerminal(pid_t child, const Terminal& terminal, std::string& text) {
    int status = 0;
    for (bool exited = false;;) {
        pollfd ready{terminal.master, POLLIN, 0};
        // Waits up to 20 ms while the child runs; after its exit, polls without waiting until what
        // is left in the terminal has been read.
        if (::poll(&ready, 1, exited ? 0 : 20) > 0) {
            char chunk[4096];
            const ssize_t n = ::read(terminal.master, chunk, sizeof chunk);
            if (n > 0) {
                text.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
        }
        if (exited) {
            return status;
        }
        // With WNOHANG, waitpid returns 0 while the child runs, so the loop goes round again.
        exited = ::waitpid(child, &status, WNOHANG) == child;
    }
}

// The program and its arguments as execv takes them; they point into `arguments`.
std::vector<char*> CliArgv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(UFLGEN_CLI)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& arguments, const CliSetup& setup) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    if (!out || !err) {
        Fail("tmpfile");
    }
    // Built before the fork, because allocating memory in the child would not be
    // async-signal-safe.
    const std::vector<char*> argv = CliArgv(arguments);
    const Terminal terminal = setup.errorIsTerminal ? OpenTerminal() : Terminal{};
    const pid_t child = ::fork();
    if (child < 0) {
        Fail("fork");
    }
    if (child == 0) {
        StartCli(argv, setup, ::fileno(out), ::fileno(err), terminal);
    }
    CliRun run;
    int status = 0;
    if (setup.errorIsTerminal) {
        status = WaitReadingTerminal(child, terminal, run.err);
        ::close(terminal.slave);
        ::close(terminal.master);
    } else {
        ::waitpid(child, &status, 0);
        run.err = ReadAll(err);
    }
    run.out = ReadAll(out);
    std::fclose(out);
    std::fclose(err);
    // A child killed by a signal has no exit code, and 127 is what StartCli exits with when setup
    // or exec fails; both throw.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        throw std::runtime_error("uflgen-cli did not run: status " + std::to_string(status));
    }
    run.exitCode = WEXITSTATUS(status);
    return run;
}

// The caller gets the process id and has to wait for the child itself. The setup must not ask for
// a terminal: the empty one passed on has descriptor -1, so dup2 would fail and the child exit
// with 127.
pid_t StartCliInBackground(const std::vector<std::string>& arguments, const CliSetup& setup) {
    const std::vector<char*> argv = CliArgv(arguments);
    // The copies that dup2 makes lose the close-on-exec flag, so the program keeps its outputs but
    // not this descriptor.
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (discard < 0) {
        Fail("opening /dev/null");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        Fail("fork");
    }
    if (child == 0) {
        StartCli(argv, setup, discard, discard, Terminal{});
    }
    ::close(discard);
    return child;
}

// Does nothing unless run as root, the same condition under which dropRoot changes the user.
void GiveToNobody(const std::filesystem::path& path) {
    if (::geteuid() == 0 && ::chown(path.c_str(), Nobody, Nobody) != 0) {
        Fail("chown");
    }
}

}  // namespace uflgen
