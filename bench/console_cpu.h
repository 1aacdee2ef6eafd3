#pragma once
// The CPU a console under the end-to-end harness uses while the benchmark only reads its
// screen.
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "harness/process_cpu.h"
#include "harness/terminal_session.h"

// Per cent of one core, over `seconds`.
inline double cpuPercentOver(e2e::TerminalSession& console, double seconds) {
    using Clock = std::chrono::steady_clock;
    console.settle();
    const int64_t before = e2e::cpuNanoseconds(console.pid());
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (auto now = start; now < end; now = Clock::now())
        console.pump(std::chrono::ceil<e2e::Duration>(end - now));
    const int64_t after = e2e::cpuNanoseconds(console.pid());
    if (before < 0 || after < 0) throw std::runtime_error("cannot read the console's CPU time");
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return double(after - before) / 1e7 / wall;
}
