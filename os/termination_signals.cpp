#include "os/termination_signals.h"

#include <signal.h>

#include <initializer_list>

namespace os {

namespace {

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
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int terminationSignal() { return received; }

}  // namespace os
