#pragma once
// CPU time a process has used, for benchmarks that measure an idle console.
#include <sys/types.h>

namespace e2e {

// User plus system time of `pid` in clock ticks (sysconf(_SC_CLK_TCK) a second);
// -1 when it cannot be read.
long cpuTicks(pid_t pid);

}  // namespace e2e
