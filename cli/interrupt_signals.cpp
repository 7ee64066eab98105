#include "interrupt_signals.h"

#include <csignal>

namespace uflgen {
namespace {

// Lock-free, so that the handler may set them.
std::atomic<bool> interrupted = false;
std::atomic<int> caught = 0;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

constexpr int Signals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(Signals)];

void Catch(int signal) {
    caught = signal;
    interrupted = true;
}

}  // namespace

InterruptSignals::InterruptSignals() {
    interrupted = false;
    caught = 0;
    struct sigaction action = {};
    action.sa_handler = Catch;
    sigemptyset(&action.sa_mask);
    // A second signal finds the default action back and ends the program.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], &action, &previous[i]);
    }
}

InterruptSignals::~InterruptSignals() {
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], &previous[i], nullptr);
    }
}

const std::atomic<bool>& InterruptSignals::flag() const { return interrupted; }

int InterruptSignals::signal() const { return caught; }

}  // namespace uflgen
