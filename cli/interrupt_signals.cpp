#include "interrupt_signals.h"

#include <signal.h>

#include <atomic>
#include <iterator>

namespace uflgen {

namespace {

constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

struct sigaction formerActions[std::size(Handled)];

void Note(int signal) {
    int none = 0;
    caughtSignal.compare_exchange_strong(none, signal);
}

}  // namespace

InterruptSignals::InterruptSignals() {
    caughtSignal = 0;
    struct sigaction note {};
    note.sa_handler = Note;
    note.sa_flags = SA_RESTART;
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

int InterruptSignals::caught() const { return caughtSignal.load(); }

}  // namespace uflgen
