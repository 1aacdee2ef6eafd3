#pragma once
// SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM as a request to end,
// answered by the program's own loop: the handler only notes the signal and interrupts
// the wait the loop is in.

namespace os {

// Replaces whatever handled these signals before.
void catchTerminationSignals();

// The first of them that came, or 0.
int terminationSignal();

}  // namespace os
