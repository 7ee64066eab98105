#pragma once

// Ctrl-C (SIGINT) and SIGTERM while a command solves: the first one asks the solve in progress
// to stop and report what it has; a second one ends the program at once, as without this.

#include <atomic>
#include <exception>

namespace uflgen {

class InterruptSignals {
public:
    // Catches the two signals until destroyed.
    InterruptSignals();
    ~InterruptSignals();

    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    const std::atomic<bool>& flag() const;
    // The signal that came, 0 if none did.
    int signal() const;
};

// Raised once the interrupted solve has reported, so that main exits with 128 + the signal.
class Interruption : public std::exception {
public:
    explicit Interruption(int signal) : signal_(signal) {}
    int exitCode() const { return 128 + signal_; }
    const char* what() const noexcept override { return "interrupted"; }

private:
    int signal_;
};

}  // namespace uflgen
