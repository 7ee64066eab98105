#pragma once

// Ctrl-C, kill and a closed terminal (SIGINT, SIGTERM, SIGHUP) while a series is written. Their
// default action would end the process wherever it is, leaving the temporary file of the file
// in progress behind; while an InterruptSignals lives, they are only noted, so that the series
// can finish the files in hand and stop. A signal that was ignored when the program started
// (as nohup leaves SIGHUP) stays ignored.

namespace uflgen {

class InterruptSignals {
public:
    InterruptSignals();
    // Gives the signals their former actions back.
    ~InterruptSignals();

    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // The number of the first signal that came, or 0.
    int caught() const;
};

// Raised when a series stopped at a signal; the program then exits quietly with 128 + the
// number, as a shell reports a process that the signal ended.
class Interrupted {
public:
    explicit Interrupted(int signal) : signal_(signal) {}

    int exitCode() const { return 128 + signal_; }

private:
    int signal_;
};

}  // namespace uflgen
