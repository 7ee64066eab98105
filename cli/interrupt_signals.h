#pragma once

// Ctrl-C, kill and a closed terminal (SIGINT, SIGTERM, SIGHUP) while a command works. Their
// default action would end the process wherever it is, leaving the temporary file of a file in
// progress behind or the best solution of a solve unsaid; while an InterruptSignals lives, the
// first one is only noted, so that a series can finish the files in hand and a solve can report
// what it has. A second one finds the default action back and ends the program at once. A
// signal that was ignored when the program started (as nohup leaves SIGHUP) stays ignored.

#include <atomic>

namespace uflgen {

class InterruptSignals {
public:
    InterruptSignals();
    // Gives the signals their former actions back.
    ~InterruptSignals();

    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // Set once a signal has come, for work that polls a stop flag.
    const std::atomic<bool>& flag() const;
    // The number of the first signal that came, or 0.
    int caught() const;
};

// Raised when a command stopped at a signal, once it has finished or reported what it had; the
// program then exits with 128 + the number, as a shell reports a process that the signal ended.
class Interrupted {
public:
    explicit Interrupted(int signal) : signal_(signal) {}

    int exitCode() const { return 128 + signal_; }

private:
    int signal_;
};

}  // namespace uflgen
