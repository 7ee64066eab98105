// The launcher of one run of uflgen-benchmark. It starts the command with its output through
// pipes, keeps a bounded log of each stream, ends the command at the time limit, and when the
// command has ended kills every process it left, also those that left its session; then it
// writes one line of facts about the run to a descriptor that the benchmark reads.
//
// Usage: launcher PARENT REPORT TIME_LIMIT HEAD TAIL CGROUP COMMAND [ARGUMENT...]
//   PARENT      the pid of the benchmark; the launcher ends at once if that is not its parent
//   REPORT      the descriptor that the line of facts goes to
//   TIME_LIMIT  seconds, or "none"
//   HEAD TAIL   the bytes of each output stream kept from its start and from its end
//   CGROUP      "cgroup" to run the command in a cgroup of its own where one can be made, or
//               "none"
// Its standard output and standard error are the logs of the command's, and its standard input
// is the command's.
//
// It is its own program, one per run, rather than a part of the benchmark: a subreaper receives
// every orphan below it, so one for all runs could not tell whose orphan is whose; and the
// parent-death signal is set here, after exec, where the benchmark's threads cannot interfere.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kept_output.h"
#include "process_tree.h"
#include "run_cgroup.h"

namespace uflgen::launcher {

namespace {

using Clock = std::chrono::steady_clock;

// The exit code of a command that could not be started, as a shell gives it.
constexpr int CannotStart = 126;
// The launcher's own exit code when it ran nothing, as for wrong arguments.
constexpr int LauncherFailed = 125;
// How long the killing of what a run left goes on, for processes the kernel does not let die
// at once (such as those waiting on a stuck network file system), before the launcher reports
// them and ends.
constexpr std::chrono::milliseconds KillPatience{10000};
constexpr std::size_t ReadChunk = 1 << 16;
constexpr std::size_t OptionCount = 6;

struct Options {
    pid_t parent = 0;
    int report = -1;
    std::optional<double> timeLimit;
    std::size_t head = 0;
    std::size_t tail = 0;
    bool cgroup = false;
    char** command = nullptr;
};

// How the watching of the command ended.
enum class Ending { CommandEnded, TimedOut, Interrupted };

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "uflgen-benchmark's launcher: %s\n", what.c_str());
    std::exit(LauncherFailed);
}

template <typename Number>
Number ParseNumber(std::string_view text, const char* what) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        Fail(std::string("'") + std::string(text) + "' is not " + what);
    }
    return value;
}

Options ParseOptions(int argc, char** argv) {
    if (argc < static_cast<int>(OptionCount) + 2) {
        Fail("usage: launcher PARENT REPORT TIME_LIMIT HEAD TAIL CGROUP COMMAND [ARGUMENT...]");
    }
    Options options;
    options.parent = ParseNumber<pid_t>(argv[1], "a pid");
    options.report = ParseNumber<int>(argv[2], "a descriptor");
    if (std::string_view(argv[3]) != "none") {
        options.timeLimit = ParseNumber<double>(argv[3], "a number of seconds");
    }
    options.head = ParseNumber<std::size_t>(argv[4], "a number of bytes");
    options.tail = ParseNumber<std::size_t>(argv[5], "a number of bytes");
    options.cgroup = std::string_view(argv[6]) == "cgroup";
    options.command = argv + OptionCount + 1;
    return options;
}

// The signals the launcher waits for through a descriptor: a child's end, and the requests to
// stop that the benchmark (or its death, through the parent-death signal) sends.
sigset_t WatchedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        Fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    return {ends[0], ends[1]};
}

// The child's side of the fork: becomes the command.
[[noreturn]] void BecomeCommand(const Options& options, const Pipe& output, const Pipe& errors,
                                pid_t launcher, const sigset_t& originalMask) {
    if (::dup2(output.write, STDOUT_FILENO) < 0 || ::dup2(errors.write, STDERR_FILENO) < 0) {
        ::_exit(CannotStart);
    }
    // Should the launcher itself be killed, the command goes with it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != launcher) {
        ::_exit(CannotStart);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &originalMask, nullptr);
    ::execvp(options.command[0], options.command);
    std::fprintf(stderr, "cannot start %s: %s\n", options.command[0], std::strerror(errno));
    ::_exit(CannotStart);
}

// Reads what a pipe holds now into its log; returns false at its end.
bool ReadInto(int pipe, KeptOutput& kept) {
    std::array<char, ReadChunk> chunk{};
    const ssize_t taken = ::read(pipe, chunk.data(), chunk.size());
    if (taken > 0) {
        kept.Add(std::string_view(chunk.data(), static_cast<std::size_t>(taken)));
        return true;
    }
    return taken < 0 && (errno == EINTR || errno == EAGAIN);
}

// Whether a signal asking to stop came; reaps the children whose end was signalled.
bool TakeSignals(int signals, ProcessTree& tree) {
    bool stop = false;
    signalfd_siginfo signal{};
    while (::read(signals, &signal, sizeof signal) == sizeof signal) {
        if (signal.ssi_signo == SIGCHLD) {
            tree.ReapEnded();
        } else {
            stop = true;
        }
    }
    return stop;
}

// Follows the command and its output until it ends, its time is up or it is asked to stop.
Ending Watch(const Options& options, int signals, int output, int errors, ProcessTree& tree,
             KeptOutput& keptOutput, KeptOutput& keptErrors, Clock::time_point started) {
    std::array<pollfd, 3> watched{{{signals, POLLIN, 0}, {output, POLLIN, 0}, {errors, POLLIN, 0}}};
    std::array<KeptOutput*, 3> logs{nullptr, &keptOutput, &keptErrors};
    std::optional<Clock::time_point> deadline;
    if (options.timeLimit) {
        deadline = started + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(*options.timeLimit));
    }
    while (!tree.command_end()) {
        timespec wait{};
        if (deadline) {
            const auto left = *deadline - Clock::now();
            if (left <= Clock::duration::zero()) {
                return Ending::TimedOut;
            }
            const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
            wait.tv_sec = static_cast<time_t>(nanoseconds.count() / 1'000'000'000);
            wait.tv_nsec = static_cast<long>(nanoseconds.count() % 1'000'000'000);
        }
        if (::ppoll(watched.data(), watched.size(), deadline ? &wait : nullptr, nullptr) < 0 &&
            errno != EINTR) {
            Fail(std::string("cannot wait for the command: ") + std::strerror(errno));
        }
        if (watched[0].revents != 0 && TakeSignals(signals, tree)) {
            return Ending::Interrupted;
        }
        for (std::size_t index = 1; index < watched.size(); ++index) {
            // A negative descriptor is skipped by ppoll: the stream has ended.
            if (watched[index].revents != 0 && !ReadInto(watched[index].fd, *logs[index])) {
                watched[index].fd = -1;
            }
        }
    }
    return Ending::CommandEnded;
}

// Reads what is left in a pipe once no process below the launcher can write to it; never
// waits, so that a writer outside, if any, cannot hold the run.
void Drain(int pipe, KeptOutput& kept) {
    ::fcntl(pipe, F_SETFL, O_NONBLOCK);
    std::array<char, ReadChunk> chunk{};
    for (;;) {
        const ssize_t taken = ::read(pipe, chunk.data(), chunk.size());
        if (taken > 0) {
            kept.Add(std::string_view(chunk.data(), static_cast<std::size_t>(taken)));
        } else if (taken == 0 || errno != EINTR) {
            return;
        }
    }
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

void Report(const Options& options, const ProcessTree& tree, Ending ending, double seconds,
            const KeptOutput& keptOutput, const KeptOutput& keptErrors, bool inCgroup,
            std::size_t unkilled) {
    const std::optional<CommandEnd>& end = tree.command_end();
    const rusage usage = end ? end->usage : rusage{};
    const int logError = keptOutput.error() != 0 ? keptOutput.error() : keptErrors.error();
    // Linux gives ru_maxrss in KiB.
    const std::string line =
        "exit_status=" + (end ? std::to_string(end->status) : std::string("none")) +
        " timed_out=" + std::to_string(ending == Ending::TimedOut) +
        " interrupted=" + std::to_string(ending == Ending::Interrupted) +
        " seconds=" + std::to_string(seconds) +
        " cpu_seconds=" + std::to_string(Seconds(usage.ru_utime) + Seconds(usage.ru_stime)) +
        " peak_memory_kib=" + std::to_string(usage.ru_maxrss) +
        " output_cut=" + std::to_string(keptOutput.cut()) +
        " output_whole_lines_from=" + std::to_string(keptOutput.whole_lines_from()) +
        " errors_cut=" + std::to_string(keptErrors.cut()) + " cgroup=" + std::to_string(inCgroup) +
        " unkilled=" + std::to_string(unkilled) + " log_error=" + std::to_string(logError) + "\n";
    // The benchmark gone, nobody reads it: that is no failure of the run.
    [[maybe_unused]] const ssize_t written = ::write(options.report, line.data(), line.size());
}

int Launch(const Options& options) {
    // Set first, then checked: a parent that died before the signal was set would never send it.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != options.parent) {
        return LauncherFailed;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        Fail(std::string("cannot become a subreaper: ") + std::strerror(errno));
    }
    ::fcntl(options.report, F_SETFD, FD_CLOEXEC);
    // A report whose reader is gone, or a log past the limit of a file's size, is an error to
    // see, not a reason to die.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    const sigset_t watchedSignals = WatchedSignals();
    sigset_t originalMask;
    ::sigprocmask(SIG_BLOCK, &watchedSignals, &originalMask);
    const int signals = ::signalfd(-1, &watchedSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0) {
        Fail(std::string("cannot watch signals: ") + std::strerror(errno));
    }
    std::unique_ptr<RunCgroup> cgroup = options.cgroup ? RunCgroup::Make() : nullptr;
    const Pipe output = MakePipe();
    const Pipe errors = MakePipe();
    KeptOutput keptOutput(STDOUT_FILENO, options.head, options.tail);
    KeptOutput keptErrors(STDERR_FILENO, options.head, options.tail);

    const pid_t launcher = ::getpid();
    const Clock::time_point started = Clock::now();
    pid_t command = cgroup ? cgroup->ForkInto() : -1;
    if (command < 0 && cgroup) {
        cgroup.reset();  // the subreaper alone finds every process
    }
    if (command < 0) {
        command = ::fork();
    }
    if (command < 0) {
        Fail(std::string("cannot start a process: ") + std::strerror(errno));
    }
    if (command == 0) {
        BecomeCommand(options, output, errors, launcher, originalMask);
    }
    ::close(output.write);
    ::close(errors.write);
    ProcessTree tree(command);
    const Ending ending =
        Watch(options, signals, output.read, errors.read, tree, keptOutput, keptErrors, started);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    if (cgroup) {
        cgroup->Kill();
    }
    const std::size_t unkilled = tree.KillAll(KillPatience);
    Drain(output.read, keptOutput);
    Drain(errors.read, keptErrors);
    if (unkilled > 0) {
        keptErrors.Add("uflgen-benchmark: " + std::to_string(unkilled) +
                       " processes of the run would not die when killed\n");
    }
    keptOutput.Finish();
    keptErrors.Finish();
    const bool inCgroup = cgroup != nullptr;
    cgroup.reset();
    Report(options, tree, ending, seconds, keptOutput, keptErrors, inCgroup, unkilled);
    return 0;
}

}  // namespace

}  // namespace uflgen::launcher

int main(int argc, char** argv) {
    return uflgen::launcher::Launch(uflgen::launcher::ParseOptions(argc, argv));
}
