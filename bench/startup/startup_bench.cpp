// Measures how long the console takes from start to its first full screen, and how
// much CPU it burns while it sits idle at the top level. Prints figures; judges nothing.
//
//   torvan_startup_bench [runs [idle-seconds [program]]]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/console_launch.h"
#include "harness/process_cpu.h"
#include "harness/terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Duration;

struct Failure {
    std::string message;
};

long cpuTicks(pid_t pid) {
    const long ticks = e2e::cpuTicks(pid);
    if (ticks < 0) throw Failure{"cannot read /proc/" + std::to_string(pid) + "/stat"};
    return ticks;
}

void quit(e2e::TerminalSession& console) {
    console.press(e2e::Key::F10);
    if (!console.waitForExit())
        throw Failure{"the console did not quit on F10\n" + console.report()};
}

double millisecondsToFirstScreen(const std::string& program) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    const auto start = Clock::now();
    e2e::TerminalSession console(e2e::consoleLaunch(program, workDir, com1));
    const auto deadline = start + e2e::DEFAULT_BOUND;
    // Checked after every read rather than after a settle, to see the first moment.
    while (!e2e::firstScreenDrawn(console.screen())) {
        const auto left = std::chrono::duration_cast<Duration>(deadline - Clock::now());
        if (left.count() <= 0) throw Failure{"no first screen\n" + console.report()};
        console.pump(left);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    quit(console);
    return elapsed;
}

double idleCpuPercent(const std::string& program, double seconds) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    e2e::TerminalSession console(e2e::consoleLaunch(program, workDir, com1));
    testing::AssertionResult ready = console.waitUntil("the first screen", e2e::firstScreenDrawn);
    if (!ready) throw Failure{ready.message()};
    console.press(e2e::Key::Escape);  // close the File menu: the top level proper
    ready = console.waitForTextGone("Save settings data to file");
    if (!ready) throw Failure{ready.message()};

    const long before = cpuTicks(console.pid());
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (auto now = start; now < end; now = Clock::now())
        console.pump(std::chrono::ceil<Duration>(end - now));
    const long used = cpuTicks(console.pid()) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    quit(console);
    return 100.0 * used / sysconf(_SC_CLK_TCK) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const double idleSeconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;
    const std::string program = argc > 3 ? argv[3] : TORVAN_BIN;

    try {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) times.push_back(millisecondsToFirstScreen(program));
        std::sort(times.begin(), times.end());
        const double median =
            runs % 2 ? times[runs / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
        std::printf(
            "start to first full screen, %d runs: median %.0f ms (min %.0f, max %.0f); "
            "target at most 200 ms\n",
            runs, median, times.front(), times.back());

        const double cpu = idleCpuPercent(program, idleSeconds);
        std::printf(
            "CPU idle at the top level over %.0f s: %.2f %% of one core "
            "(tick %.0f ms); target at most 0.5 %%\n",
            idleSeconds, cpu, 1000.0 / sysconf(_SC_CLK_TCK));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), failure.message.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    return 0;
}
