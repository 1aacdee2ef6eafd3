#include "os/termination_signals.h"

#include "os/signal_sets.h"

#include <signal.h>

namespace os {

namespace {

// Static on purpose: a signal handler has no context to reach an object through, and a
// sig_atomic_t is all it may write. The main loop reads it.
volatile sig_atomic_t received = 0;

void note(int signal) {
    if (received == 0) received = signal;
}

}  // namespace

void catchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: the loop's wait returns and the loop sees the note
    for (const int signal : TERMINATION_SIGNALS) sigaction(signal, &action, nullptr);
}

int terminationSignal() { return received; }

}  // namespace os
