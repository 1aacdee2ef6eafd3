// Makes the console's window ever larger, up to the largest size a terminal can report, and
// measures at each size what the console's memory peaks at, how long its redraw takes, how
// long F6 takes to reach the line, and how long SIGTERM takes to end it. Prints figures;
// judges nothing. The virtual terminal stays at 80x25: only the window's size changes.
//
//   torvan_window_size_bench [runs [program]]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Duration;

// Far beyond the console's own bounds, so that a console without them is measured too.
constexpr auto REDRAW_BOUND = std::chrono::seconds(60);
constexpr auto ANSWER_BOUND = std::chrono::seconds(30);
constexpr auto QUIET = std::chrono::milliseconds(300);

struct Size {
    int rows;
    int cols;
};

struct Run {
    double firstByteSeconds = -1;  // -1: not done within its bound
    double redrawSeconds = -1;
    double peakMegabytes = -1;
    double f6Milliseconds = -1;
    double endMilliseconds = -1;
    std::string ending;  // how the console ended, when it did not on SIGTERM
};

double milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The most memory the process has held, from the kernel's high-water mark.
double peakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = "VmHWM:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) / 1024;
    return -1;
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Seconds from `start` to the first and to the last byte of the redraw, once the console has
// written nothing for QUIET after it began; left at -1 when it has not by REDRAW_BOUND or ended.
void timeRedraw(e2e::TerminalSession& console, Clock::time_point start, Run& run) {
    const std::size_t before = console.output().size();
    std::size_t seen = before;
    auto lastByte = Clock::now();
    while (Clock::now() - start < REDRAW_BOUND) {
        console.pump(Duration(10));
        if (console.waitForExit(Duration(0))) return;
        if (console.output().size() != seen) {
            if (seen == before) run.firstByteSeconds = seconds(start, Clock::now());
            seen = console.output().size();
            lastByte = Clock::now();
        } else if (seen != before && Clock::now() - lastByte >= QUIET) {
            run.redrawSeconds = seconds(start, lastByte);
            return;
        }
    }
}

Run measure(const std::string& program, Size size) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    e2e::TerminalSession console(e2e::consoleLaunch(program, workDir, com1));
    Run run;
    if (!console.waitUntil("the first screen", e2e::firstScreenDrawn)) {
        run.ending = "no first screen";
        return run;
    }
    console.press(e2e::Key::Escape);
    (void)console.waitForTextGone("Save settings data to file");

    const auto resized = Clock::now();
    console.resizeWindowOnly(size.rows, size.cols);
    timeRedraw(console, resized, run);
    run.peakMegabytes = peakMegabytes(console.pid());

    com1.receiveWaiting();
    const auto pressed = Clock::now();
    console.press(e2e::Key::F6);
    bool reached = false;
    while (!(reached = !com1.receiveWaiting().empty()) && Clock::now() - pressed < ANSWER_BOUND &&
           !console.waitForExit(Duration(0)))
        console.pump(Duration(10));
    if (reached) run.f6Milliseconds = milliseconds(pressed);

    const auto signalled = Clock::now();
    kill(console.pid(), SIGTERM);
    const auto status = console.waitForExit(ANSWER_BOUND);
    if (status && !status->signalled && status->value == 128 + SIGTERM)
        run.endMilliseconds = milliseconds(signalled);
    else
        run.ending = status ? status->describe() : "still running";
    return run;
}

// The figures of the runs that got there, and how many did not.
std::string figures(const std::vector<Run>& runs, double Run::*field, const char* unit,
                    int precision) {
    std::vector<double> values;
    for (const Run& run : runs)
        if (run.*field >= 0) values.push_back(run.*field);
    std::string text = values.empty() ? "none" : figuresText(values, unit, precision);
    if (values.size() < runs.size())
        text += "  (" + std::to_string(runs.size() - values.size()) + " not within the bound)";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string program = argc > 2 ? argv[2] : TORVAN_BIN;
    const Size sizes[] = {{30, 100},    {60, 200},    {100, 300},    {250, 500},
                          {1000, 1000}, {5000, 5000}, {65535, 65535}};
    try {
        std::printf("%s, %d runs a size\n", program.c_str(), runs);
        for (const Size size : sizes) {
            std::vector<Run> measured;
            for (int i = 0; i < runs; ++i) measured.push_back(measure(program, size));
            std::printf("window %d x %d\n", size.cols, size.rows);
            std::printf("  peak memory (VmHWM)   %s\n",
                        figures(measured, &Run::peakMegabytes, "MB", 0).c_str());
            std::printf("  redraw's first byte   %s\n",
                        figures(measured, &Run::firstByteSeconds, "s", 2).c_str());
            std::printf("  redraw's last byte    %s\n",
                        figures(measured, &Run::redrawSeconds, "s", 2).c_str());
            std::printf("  F6 to the line        %s\n",
                        figures(measured, &Run::f6Milliseconds, "ms", 0).c_str());
            std::printf("  SIGTERM to the end    %s\n",
                        figures(measured, &Run::endMilliseconds, "ms", 0).c_str());
            for (const Run& run : measured)
                if (!run.ending.empty()) std::printf("  ended otherwise: %s\n", run.ending.c_str());
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    return 0;
}
