/*
 * Notes each held signal's handler and the old mask in the constructor, and puts both back in the
 * destructor.
 */
#include "os/signal_hold.h"

#include "os/signal_sets.h"

namespace os {

SignalHold::SignalHold() {
    std::size_t n = 0;
    for (const int signal : TERMINATION_SIGNALS) signals_[n++] = signal;
    signals_[n++] = SIGWINCH;
    for (const int signal : CRASH_SIGNALS) signals_[n++] = signal;
    static_assert(TERMINATION_SIGNALS.size() + 1 + CRASH_SIGNALS.size() == HELD);

    // A crash cannot wait: its signals keep coming, to whichever handler is in place.
    sigset_t waiting;
    // Blocking comes before the handlers are read, so no termination or resize signal can land
    // halfway.
    sigemptyset(&waiting);
    for (const int signal : TERMINATION_SIGNALS) sigaddset(&waiting, signal);
    sigaddset(&waiting, SIGWINCH);
    sigprocmask(SIG_BLOCK, &waiting, &mask_);
    for (std::size_t i = 0; i < HELD; ++i) sigaction(signals_[i], nullptr, &handlers_[i]);
}

SignalHold::~SignalHold() {
    for (std::size_t i = 0; i < HELD; ++i) sigaction(signals_[i], &handlers_[i], nullptr);
    // The mask returns last: a signal that waited is delivered here, to its restored handler.
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
}

}  // namespace os
