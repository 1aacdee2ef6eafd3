// The screen library times its loop, its timers, its screen flushes and its key time-outs
// by the wall clock: set back an hour, it would read no key for an hour. It reads the
// time only through this one function and calls it through its procedure linkage table,
// so the program's own definition replaces the library's: the monotonic clock, in the
// library's time type. Nothing takes these times for dates.
#include <final/final.h>

#include <chrono>

namespace finalcut {

TimeValue FObject::getCurrentTime() {
    return TimeValue{std::chrono::duration_cast<TimeValue::duration>(
        std::chrono::steady_clock::now().time_since_epoch())};
}

}  // namespace finalcut
