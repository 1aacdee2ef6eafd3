#pragma once
// The one time source of the program: monotonic, so a changed wall clock cannot
// stretch or cut a time-out.

#include <chrono>

namespace os {

using MonotonicClock = std::chrono::steady_clock;

// Sleeps at least ms milliseconds, also when signals arrive meanwhile.
void delayMs(int ms);
// Sleeps until deadline, also when signals arrive meanwhile; at once when it has passed.
void delayUntil(MonotonicClock::time_point deadline);

// Whole milliseconds left until deadline, rounded up so that a wait for them does not
// wake early and spin; 0 once the deadline has passed.
int msUntil(MonotonicClock::time_point deadline);

}  // namespace os
