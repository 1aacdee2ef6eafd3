#pragma once
// SIGWINCH as a note for the program's own loop, which hands the new size on from there.
// No library code runs inside the signal: a handler that takes a lock the interrupted
// code holds waits for itself for good.

namespace os {

// Replaces whatever handled SIGWINCH before.
void catchResizeSignal();

// Whether the window has changed size since the last call.
bool takeResize();

}  // namespace os
