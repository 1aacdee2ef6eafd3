// CPU the console uses while the Move console stands open, beside what the same console
// uses idle at the top level in the same run: without a joystick, and with one at rest;
// and the CPU of each jog key. Prints figures; judges nothing.
//
//   torvan_move_console_bench [seconds per measurement [program]]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/process_cpu.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rounds of top level and Move console taken in turn, so that a drift of the machine's
// load falls on both alike.
constexpr int ROUNDS = 3;

// Turns a failed harness check into an exception, so the sessions and folders in scope are
// destroyed on the way out and main prints the message and returns 1.
void require(testing::AssertionResult result) {
    if (!result) throw std::runtime_error(result.message());
}

// A joystick at rest: the device exists and has sent its initial state, centred.
int stickAtRest(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path);
    // A FIFO opened for both reading and writing does not wait for a peer, and while this
    // descriptor stays open a reader finds no end of file after the two events. A failed open
    // shows at the write below, which then returns -1.
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
    for (unsigned char number : {0, 1}) {
        // Laid out as the Linux joystick event: four bytes of time, two of value, one of type, one
        // of axis number.
        const unsigned char axis[8] = {0, 0, 0,    0,
                                       0, 0, 0x82, number};  // JS_EVENT_AXIS | INIT, value 0
        if (write(fd, axis, sizeof axis) != sizeof axis) throw std::runtime_error("write " + path);
    }
    // The caller owns the descriptor and must keep it open for as long as the console runs.
    return fd;
}

// The growth of a process's counters over a measured span. A span of zero yields zero rates
// instead of a division by zero.
struct Cost {
    double cpuNs = 0;
    double wakeups = 0;
    double seconds = 0;

    // One percent of a core is 1e7 ns of CPU in each second: 60,000,000 ns over 4 s gives 6 / 4 =
    // 1.5 %.
    double percent() const { return seconds > 0 ? cpuNs / 1e7 / seconds : 0; }
    double wakeupsPerSecond() const { return seconds > 0 ? wakeups / seconds : 0; }
};

// What the console costs over `seconds` while the test side only reads its screen.
Cost measure(e2e::TerminalSession& console, double seconds) {
    Cost cost;
    // Settling comes before the first readings, so that work left over from the preceding key is
    // not charged to this span.
    console.settle();
    const int64_t cpuBefore = e2e::cpuNanoseconds(console.pid());
    const int64_t wakeupsBefore = e2e::voluntarySwitches(console.pid());
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // A pump may return before its time is up, so the rest is worked out anew each time. Rounding
    // up keeps a remainder shorter than one unit of the duration from becoming a zero wait, which
    // would make the loop spin.
    for (auto now = start; now < end; now = Clock::now())
        console.pump(std::chrono::ceil<e2e::Duration>(end - now));
    const int64_t cpuAfter = e2e::cpuNanoseconds(console.pid());
    const int64_t wakeupsAfter = e2e::voluntarySwitches(console.pid());
    // A negative reading marks a failure; subtracting it would give a plausible but false cost.
    if (cpuBefore < 0 || cpuAfter < 0 || wakeupsBefore < 0 || wakeupsAfter < 0)
        throw std::runtime_error("cannot read the console's CPU time");
    cost.cpuNs = double(cpuAfter - cpuBefore);
    cost.wakeups = double(wakeupsAfter - wakeupsBefore);
    // The span really taken, not the one asked for, since the last pump may overrun the end.
    cost.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return cost;
}

// One cost a round.
struct Comparison {
    std::vector<Cost> topLevel;
    std::vector<Cost> moveConsole;
};

// Runs one console through all the rounds, so both places are measured in the same process. The
// session is declared last and so destroyed first, while its folder and serial peer still exist.
Comparison compare(const std::string& program, double seconds, bool withStick) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    const std::string stick = workDir.pathOf("js0");
    const int stickFd = withStick ? stickAtRest(stick) : -1;
    // The path is passed even without a stick; nothing exists there then, so the console is
    // pointed at a missing device in the temporary folder.
    e2e::TerminalSession console(
        e2e::consoleLaunch(program, workDir, com1, {{"TORVAN_JOYSTICK", stick}}));
    require(console.waitUntil("the first screen", e2e::firstScreenDrawn));
    console.press(e2e::Key::Escape);
    require(console.waitForTextGone("Save settings data to file"));

    Comparison result;
    for (int round = 0; round < ROUNDS; ++round) {
        result.topLevel.push_back(measure(console, seconds / ROUNDS));
        console.press(e2e::Key::F3);
        require(console.waitForText("Step multiplier:"));
        result.moveConsole.push_back(measure(console, seconds / ROUNDS));
        console.press(e2e::Key::Escape);
        // The next round measures the top level at once, so the Move console must be off the
        // screen first.
        require(console.waitForTextGone("Step multiplier:"));
    }
    console.press(e2e::Key::F10);
    if (!console.waitForExit()) throw std::runtime_error("the console did not quit");
    // Closed only after the console has exited, so it does not lose the stick's writer while being
    // measured.
    if (stickFd >= 0) close(stickFd);
    return result;
}

// What each jog key at 1x costs the console, its step byte and its counter included, one
// figure a round of `presses` keys.
struct KeyCosts {
    std::vector<double> cpuMs;
    std::vector<double> readCalls;
    std::vector<double> writeCalls;
    std::vector<double> wakeups;
};

// Takes the counters around a whole round and divides by the keys, so whatever the console does by
// itself in the pauses between keys is included.
KeyCosts perJogKey(const std::string& program, int presses) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    e2e::TerminalSession console(
        e2e::consoleLaunch(program, workDir, com1, {{"TORVAN_JOYSTICK", workDir.pathOf("js0")}}));
    require(console.waitUntil("the first screen", e2e::firstScreenDrawn));
    console.press(e2e::Key::Escape);
    require(console.waitForTextGone("Save settings data to file"));
    console.press(e2e::Key::F3);
    require(console.waitForText("Step multiplier:"));
    KeyCosts costs;
    for (int round = 0; round < ROUNDS; ++round) {
        console.settle();
        const int64_t before = e2e::cpuNanoseconds(console.pid());
        const e2e::SystemCalls callsBefore = e2e::systemCalls(console.pid());
        const int64_t wakeupsBefore = e2e::voluntarySwitches(console.pid());
        for (int i = 0; i < presses; ++i) {
            console.press(e2e::Key::Left);
            // Waiting for the step byte keeps the keys from piling up: the next is pressed only
            // after this one has been acted on.
            if (com1.receive(1, std::chrono::seconds(2)).empty())
                throw std::runtime_error("no step byte\n" + console.report());
            // Reads the screen output as it comes; the pause adds wall time, which is not among
            // the figures.
            console.pump(std::chrono::milliseconds(5));
        }
        // Lets the last key's redraw finish, so that it falls inside the round.
        console.settle();
        const int64_t after = e2e::cpuNanoseconds(console.pid());
        const e2e::SystemCalls callsAfter = e2e::systemCalls(console.pid());
        const int64_t wakeupsAfter = e2e::voluntarySwitches(console.pid());
        if (before < 0 || after < 0 || callsBefore.reads < 0 || callsAfter.writes < 0 ||
            wakeupsBefore < 0 || wakeupsAfter < 0)
            throw std::runtime_error("cannot read the console's CPU time and calls");
        // Nanoseconds to milliseconds, then per key: 50,000,000 ns over 100 keys is 0.5 ms.
        costs.cpuMs.push_back(double(after - before) / 1e6 / presses);
        costs.readCalls.push_back(double(callsAfter.reads - callsBefore.reads) / presses);
        costs.writeCalls.push_back(double(callsAfter.writes - callsBefore.writes) / presses);
        costs.wakeups.push_back(double(wakeupsAfter - wakeupsBefore) / presses);
    }
    console.press(e2e::Key::Escape);
    console.press(e2e::Key::F10);
    return costs;
}

std::vector<double> percents(const std::vector<Cost>& costs) {
    std::vector<double> values;
    for (const Cost& cost : costs) values.push_back(cost.percent());
    return values;
}

void print(const char* what, const std::vector<Cost>& costs) {
    std::vector<double> wakeups;
    for (const Cost& cost : costs) wakeups.push_back(cost.wakeupsPerSecond());
    // The empty label in the second row is padded to the same width, which lines up both rows of
    // figures.
    std::printf("  %-22s %% of one core %s\n  %-22s wake-ups a second %s\n", what,
                figuresText(percents(costs), "%", 3).c_str(), "", figuresText(wakeups, "").c_str());
}

}  // namespace

// The time given is per place and case, split over the rounds: the default 12 s means 4 s a
// measurement and about 48 s of measuring in all. Text that is no number counts as 0 and is raised
// to 1 s.
int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 12.0;
    const std::string program = argc > 2 ? argv[2] : TORVAN_BIN;
    try {
        for (bool withStick : {false, true}) {
            const Comparison c = compare(program, seconds, withStick);
            std::printf("%s, %.0f s each, in %d rounds taken in turn:\n",
                        withStick ? "Joystick at rest" : "No joystick", seconds, ROUNDS);
            print("top level, idle:", c.topLevel);
            print("Move console open:", c.moveConsole);
            // Medians keep one disturbed round from deciding the ratio: 0.50 % at the top level
            // and 0.55 % in the Move console print as 1.10.
            std::printf(
                "  ratio of the medians %.2f x the top level%s\n",
                figuresOf(percents(c.moveConsole)).median / figuresOf(percents(c.topLevel)).median,
                withStick ? " (the stick is polled 25 times a second)" : "; goal at most 1.2 x");
        }
        const KeyCosts key = perJogKey(program, 100);
        std::printf("CPU per jog key at 1x, %d rounds of 100 keys: %s\n", ROUNDS,
                    figuresText(key.cpuMs, "ms", 3).c_str());
        std::printf("  read calls a key %s\n  write calls a key %s\n  wake-ups a key %s\n",
                    figuresText(key.readCalls, "", 2).c_str(),
                    figuresText(key.writeCalls, "", 2).c_str(),
                    figuresText(key.wakeups, "", 2).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
