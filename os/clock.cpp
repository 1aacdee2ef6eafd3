#include "os/clock.h"

#include <cerrno>
#include <ctime>

namespace os {

namespace {

// An absolute wake-up time keeps the total right however often a signal interrupts.
void sleepUntil(const timespec& wake) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {}
}

}  // namespace

void delayMs(int ms) {
    if (ms <= 0) return;
    timespec wake{};
    clock_gettime(CLOCK_MONOTONIC, &wake);
    wake.tv_sec += ms / 1000;
    wake.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (wake.tv_nsec >= 1000000000L) {
        wake.tv_sec += 1;
        wake.tv_nsec -= 1000000000L;
    }
    sleepUntil(wake);
}

void delayUntil(MonotonicClock::time_point deadline) {
    // steady_clock is CLOCK_MONOTONIC here, so its count is the clock's own.
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    if (ns <= 0) return;
    sleepUntil(
        timespec{static_cast<time_t>(ns / 1000000000L), static_cast<long>(ns % 1000000000L)});
}

int msUntil(MonotonicClock::time_point deadline) {
    const auto left = deadline - MonotonicClock::now();
    if (left <= MonotonicClock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace os
