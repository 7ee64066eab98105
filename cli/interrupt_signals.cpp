/*
 * Notes the first signal in file-wide atomics that worker threads can poll. The constructor clears
 * them, saves the former actions and installs Note; the destructor puts the actions back. As this
 * state is shared, only one InterruptSignals may live at a time.
 */
#include "interrupt_signals.h"

#include <signal.h>

#include <iterator>

namespace uflgen {

namespace {

constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> caughtSignal{0};
std::atomic<bool> interrupted{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

struct sigaction formerActions[std::size(Handled)];

void Note(int signal) {
    int none = 0;
    // Succeeds only while the number is 0, so a later, different signal doesn't replace the first.
    // It is stored before the flag, so whoever sees the flag finds the number.
    caughtSignal.compare_exchange_strong(none, signal);
    interrupted = true;
}

}  // namespace

InterruptSignals::InterruptSignals() {
    caughtSignal = 0;
    interrupted = false;
    struct sigaction note {};
    note.sa_handler = Note;
    // SA_RESETHAND restores the default action after one delivery; SA_RESTART resumes system calls
    // that the signal interrupted, where the system can.
    note.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < std::size(Handled); ++i) {
        sigaction(Handled[i], nullptr, &formerActions[i]);
        if (formerActions[i].sa_handler != SIG_IGN) {
            sigaction(Handled[i], &note, nullptr);
        }
    }
}

InterruptSignals::~InterruptSignals() {
    for (std::size_t i = 0; i < std::size(Handled); ++i) {
        sigaction(Handled[i], &formerActions[i], nullptr);
    }
}

const std::atomic<bool>& InterruptSignals::flag() const { return interrupted; }

int InterruptSignals::caught() const { return caughtSignal.load(); }

}  // namespace uflgen
