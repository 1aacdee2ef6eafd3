#pragma once
// CPU time a process has used, for benchmarks that measure an idle console.
#include <sys/types.h>

#include <cstdint>

namespace e2e {

// User plus system time of `pid` in clock ticks (sysconf(_SC_CLK_TCK) a second);
// -1 when it cannot be read.
long cpuTicks(pid_t pid);

// Time all threads of `pid` have run, in nanoseconds, and how often they gave up the CPU
// to wait (each wait ended by a wake-up); -1 when it cannot be read. Finer than ticks,
// for an idle program whose whole cost is a few milliseconds.
int64_t cpuNanoseconds(pid_t pid);
int64_t voluntarySwitches(pid_t pid);

// How many read and write calls (read, readv, pread and their kin) `pid` has made; -1
// when it cannot be read.
struct SystemCalls {
    int64_t reads = -1;
    int64_t writes = -1;
};
SystemCalls systemCalls(pid_t pid);

}  // namespace e2e
