/*
 * Runs a program in a forked child under a chosen setup and gathers its exit code and output. The
 * constructor prepares the arguments, environment, CPU set and terminal before the fork, which
 * leaves the child little but system calls up to exec. Standard output goes to a temporary file
 * unless the setup names another, and standard error to a second one or to a pseudo-terminal. Wait
 * collects the status and the texts and sets child_ to -1, so that the destructor has nothing left
 * to kill; Signal and Running belong before it.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "support/drop_root.h"

namespace uflgen {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + " failed"); }

std::string ReadAll(FILE* file) {
    // The child writes through a duplicate of this descriptor and so moves the shared offset;
    // without the rewind, reading would start after its output.
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
    }
    return text;
}

// Opens a terminal whose slave side the parent also holds open, so that reading the master
// never fails just because the child has not opened its side yet.
void OpenTerminal(int& master, int& slave) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        Fail("posix_openpt");
    }
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        Fail("opening the terminal");
    }
}

cpu_set_t OwnCpus() {
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) {
        Fail("sched_getaffinity");
    }
    return cpus;
}

// The first count CPUs of the test's own.
cpu_set_t FirstCpus(int count) {
    const cpu_set_t own = OwnCpus();
    cpu_set_t first;
    CPU_ZERO(&first);
    // With own CPUs 2, 3 and 5, a count of 2 gives 2 and 3. A count above what the test has gives
    // all of them, and 0 an empty set.
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&first) < count; ++cpu) {
        if (CPU_ISSET(cpu, &own)) {
            CPU_SET(cpu, &first);
        }
    }
    return first;
}

// The test's own environment with the setup's variables in place of those of the same names.
std::vector<std::string> Environment(const RunSetup& setup) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        // The name keeps its '=', so that a setup's "PATHS=x" does not replace the test's
        // "PATH=y".
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : setup.environment) {
            replaced = replaced || own.starts_with(name);
        }
        if (!replaced) {
            variables.emplace_back(entry);
        }
    }
    variables.insert(variables.end(), setup.environment.begin(), setup.environment.end());
    return variables;
}

// In the child: only async-signal-safe calls until exec; any failure exits with 127. The program
// is opened before root is dropped and started from its descriptor, so that nobody need not be
// able to reach the folder it was built in.
[[noreturn]] void Start(const std::vector<char*>& argv, char* const* envp, const RunSetup& setup,
                        const cpu_set_t& cpus, int out, int err, int terminal) {
    if (!setup.folder.empty() && ::chdir(setup.folder.c_str()) != 0) {
        ::_exit(127);
    }
    if (setup.fileSizeLimit) {
        // An ignored signal stays ignored across exec, so a write past the limit fails with EFBIG
        // in the program instead of killing it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(127);
        }
    }
    if (setup.cpus && ::sched_setaffinity(0, sizeof cpus, &cpus) != 0) {
        ::_exit(127);
    }
    if (setup.errorIsTerminal) {
        ::setsid();
        err = terminal;
    }
    const int in = ::open("/dev/null", O_RDONLY);
    // Opened without O_CREAT, so the file must exist already. A relative path is resolved in
    // setup.folder, after the chdir above, and the rights are those from before root is dropped.
    if (setup.outputFile) {
        out = ::open(setup.outputFile->c_str(), O_WRONLY);
    }
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
        ::_exit(127);
    }
    const int program = ::open(argv[0], O_RDONLY | O_CLOEXEC);
    if (program < 0 || (setup.dropRoot && !DropRoot())) {
        ::_exit(127);
    }
    // Set after the change of user: a limit that nobody already exceeds would fail the exec.
    if (setup.processLimit) {
        const rlimit limit{*setup.processLimit, *setup.processLimit};
        if (::setrlimit(RLIMIT_NPROC, &limit) != 0) {
            ::_exit(127);
        }
    }
    // Closed last, since an open after this would take the lowest free number and fill the very
    // gap that the program is to find.
    for (int descriptor : setup.closedDescriptors) {
        ::close(descriptor);
    }
    ::fexecve(program, argv.data(), envp);
    ::_exit(127);
}

// Reads the terminal while the child runs, so that it never blocks on a full terminal buffer.
int WaitReadingTerminal(pid_t child, int terminal, std::string& text) {
    int status = 0;
    // The exit is noticed only after a poll that brought no text. One more round then polls
    // without waiting and returns once the terminal is empty, so that text written just before the
    // exit is still collected.
    for (bool exited = false;;) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, exited ? 0 : 20) > 0) {
            char chunk[4096];
            const ssize_t n = ::read(terminal, chunk, sizeof chunk);
            if (n > 0) {
                text.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
        }
        if (exited) {
            return status;
        }
        exited = ::waitpid(child, &status, WNOHANG) == child;
    }
}

}  // namespace

int TestCpus() {
    const cpu_set_t own = OwnCpus();
    return CPU_COUNT(&own);
}

RunningProgram::RunningProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments, const RunSetup& setup)
    : out_(std::tmpfile()), err_(std::tmpfile()) {
    if (!out_ || !err_) {
        Fail("tmpfile");
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = Environment(setup);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    if (setup.errorIsTerminal) {
        OpenTerminal(terminal_, terminalSlave_);
    }
    // Without setup.cpus the set is empty, and Start leaves the affinity as it is.
    const cpu_set_t cpus = FirstCpus(setup.cpus.value_or(0));
    child_ = ::fork();
    if (child_ < 0) {
        Fail("fork");
    }
    if (child_ == 0) {
        Start(argv, envp.data(), setup, cpus, ::fileno(out_), ::fileno(err_), terminalSlave_);
    }
}

RunningProgram::~RunningProgram() {
    // Still positive when Wait has not reaped the child, as when a test gives up early: it is
    // killed and reaped here, so that neither a running program nor a zombie outlives the object.
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    for (int descriptor : {terminal_, terminalSlave_}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    std::fclose(out_);
    std::fclose(err_);
}

void RunningProgram::Signal(int signal) const {
    // Needs a child not yet reaped: after Wait, child_ is -1, which kill takes as every process it
    // may signal. A child that has exited but is not reaped still accepts the signal without an
    // error.
    if (::kill(child_, signal) != 0) {
        Fail("kill");
    }
}

bool RunningProgram::Running() const {
    // WNOWAIT leaves the exit status in place for Wait to collect. While the child runs, WNOHANG
    // returns at once with si_pid 0, the sign tested below.
    siginfo_t exit{};
    if (::waitid(P_PID, static_cast<id_t>(child_), &exit, WEXITED | WNOHANG | WNOWAIT) != 0) {
        Fail("waitid");
    }
    return exit.si_pid == 0;
}

ProgramRun RunningProgram::Wait() {
    ProgramRun run;
    int status = 0;
    if (terminal_ >= 0) {
        status = WaitReadingTerminal(child_, terminal_, run.err);
    } else {
        ::waitpid(child_, &status, 0);
        run.err = ReadAll(err_);
    }
    child_ = -1;
    run.out = ReadAll(out_);
    // Start exits with 127 when its preparation or the exec fails, so a program that itself exits
    // with 127 is reported the same way. Death by a signal throws too, with the raw wait status in
    // the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        throw std::runtime_error("the program did not run: status " + std::to_string(status));
    }
    run.exitCode = WEXITSTATUS(status);
    return run;
}

ProgramRun RunProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, const RunSetup& setup) {
    return RunningProgram(program, arguments, setup).Wait();
}

}  // namespace uflgen
