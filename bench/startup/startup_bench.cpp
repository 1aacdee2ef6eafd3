// Measures how long the console takes from start to its first full screen, beside the
// least program on the same library started in turn with it, also on a terminal that
// answers none of its questions, and how much CPU the console burns while it sits idle at
// the top level. Prints figures; judges nothing.
//
//   torvan_startup_bench [runs [idle-seconds [program]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/console_cpu.h"
#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Duration;

constexpr int IDLE_SLICES = 5;

struct Failure {
    std::string message;
};

void quit(e2e::TerminalSession& console) {
    console.press(e2e::Key::F10);
    if (!console.waitForExit())
        throw Failure{"the console did not quit on F10\n" + console.report()};
}

bool minimalFrameDrawn(const e2e::Screen& screen) {
    return screen.rowContains(screen.rows() - 1, "F10-Quit") && screen.contains("File");
}

// The least program has no quit of its own: it ends with its session.
double millisecondsToFirstScreen(const std::string& program,
                                 const e2e::TerminalSession::ScreenCheck& drawn, bool quits,
                                 bool silentTerminal = false) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    const auto start = Clock::now();
    e2e::TerminalSession console(e2e::consoleLaunch(program, workDir, com1));
    console.answerNothing(silentTerminal);
    const auto deadline = start + e2e::DEFAULT_BOUND;
    // Checked after every read rather than after a settle, to see the first moment.
    while (!drawn(console.screen())) {
        const auto left = std::chrono::duration_cast<Duration>(deadline - Clock::now());
        if (left.count() <= 0) throw Failure{"no first screen\n" + console.report()};
        console.pump(left);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    console.answerNothing(false);
    if (quits) quit(console);
    return elapsed;
}

// The idle CPU in slices of the time, so that a burst shows beside the rest.
std::vector<double> idleCpuPercents(const std::string& program, double seconds) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    e2e::TerminalSession console(e2e::consoleLaunch(program, workDir, com1));
    testing::AssertionResult ready = console.waitUntil("the first screen", e2e::firstScreenDrawn);
    if (!ready) throw Failure{ready.message()};
    console.press(e2e::Key::Escape);  // close the File menu: the top level proper
    ready = console.waitForTextGone("Save settings data to file");
    if (!ready) throw Failure{ready.message()};

    std::vector<double> percents;
    for (int slice = 0; slice < IDLE_SLICES; ++slice)
        percents.push_back(cpuPercentOver(console, seconds / IDLE_SLICES));
    quit(console);
    return percents;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const double idleSeconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;
    const std::string program = argc > 3 ? argv[3] : TORVAN_BIN;

    try {
        std::vector<double> times;
        std::vector<double> minimalTimes;
        std::vector<double> silentTimes;
        for (int i = 0; i < runs; ++i) {
            times.push_back(millisecondsToFirstScreen(program, e2e::firstScreenDrawn, true));
            minimalTimes.push_back(
                millisecondsToFirstScreen(MINIMAL_BIN, minimalFrameDrawn, false));
            silentTimes.push_back(
                millisecondsToFirstScreen(program, e2e::firstScreenDrawn, true, true));
        }
        std::printf("start to first full screen, %s; target at most 200 ms\n",
                    figuresText(times, "ms", 0).c_str());
        std::printf("the least program on the library, %s\n",
                    figuresText(minimalTimes, "ms", 0).c_str());
        std::printf("median ratio console / least program %.2f; target at most 0.5\n",
                    figuresOf(times).median / figuresOf(minimalTimes).median);
        std::printf(
            "start to first full screen on a terminal that answers nothing, %s; target at most 200 "
            "ms\n",
            figuresText(silentTimes, "ms", 0).c_str());
        std::printf(
            "CPU idle at the top level, %.0f s in slices, %% of one core: %s; target at "
            "most 0.5 %%\n",
            idleSeconds, figuresText(idleCpuPercents(program, idleSeconds), "%", 3).c_str());
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), failure.message.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    return 0;
}
