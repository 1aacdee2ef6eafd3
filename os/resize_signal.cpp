#include "os/resize_signal.h"

#include <signal.h>

namespace os {

namespace {

// Static on purpose: a signal handler has no context to reach an object through, and a
// sig_atomic_t is all it may write. The main loop reads it.
volatile sig_atomic_t resized = 0;

void note(int) { resized = 1; }

}  // namespace

void catchResizeSignal() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // Restarted as under the handler it replaces; the loop's wait for keys still wakes.
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

bool takeResize() {
    if (!resized) return false;
    // A resize that comes between the test and this is not lost: the size is read later.
    resized = 0;
    return true;
}

}  // namespace os
