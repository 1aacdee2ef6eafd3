// How long F6 takes from its write on the terminal to the stop byte on the serial line,
// at the top level (with and without a journal, which writes the Stop's line after the
// byte, and what one append of such a line costs), in a dialog and in the Move console,
// how long a lone Esc takes to
// close a dialog, plus the CPU the console uses idle at the top level. Prints figures;
// judges nothing.
//
//   torvan_key_latency_bench [presses [idle-seconds]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/console_cpu.h"
#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"
#include "journal/journal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char DEV_STOP = 0x0B;
constexpr int IDLE_SLICES = 5;

void require(testing::AssertionResult result) {
    if (!result) throw std::runtime_error(result.message());
}

struct Place {
    const char* name;
    e2e::Key opener;        // from the top level; F10 stands for "stay there"
    const char* shownText;  // what shows that the place is open
    bool journal = false;   // a journal in the working directory
};

struct Console {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    e2e::TerminalSession session;

    explicit Console(bool journal = false)
        : session(e2e::consoleLaunch(
              TORVAN_BIN, workDir, com1,
              journal ? e2e::Environment{{"TORVAN_JOURNAL", workDir.pathOf("line.journal")}}
                      : e2e::Environment{})) {
        require(session.waitUntil("the first screen", e2e::firstScreenDrawn));
        session.press(e2e::Key::Escape);
        require(session.waitForTextGone("Save settings data to file"));
    }
    ~Console() { session.press(e2e::Key::F10); }
};

// Each press comes at a random moment, so a beat in the console's loop shows as spread.
std::vector<double> stopLatencies(const Place& place, int presses) {
    Console console(place.journal);
    if (place.opener != e2e::Key::F10) {
        console.session.press(place.opener);
        require(console.session.waitForText(place.shownText));
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 150);
    std::vector<double> latencies;
    for (int i = 0; i < presses; ++i) {
        console.session.settle();
        console.com1.receiveWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        const auto written = Clock::now();
        console.session.press(e2e::Key::F6);
        const std::string got = console.com1.receive(1, std::chrono::seconds(2));
        const auto arrived = Clock::now();
        if (got.empty() || got[0] != DEV_STOP)
            throw std::runtime_error(std::string("no stop byte ") + place.name + "\n" +
                                     console.session.report());
        latencies.push_back(std::chrono::duration<double, std::milli>(arrived - written).count());
    }
    if (place.journal &&
        console.workDir.read("line.journal").value_or("").find("\"stop\"") == std::string::npos)
        throw std::runtime_error("the journal has no Stop");
    if (place.opener != e2e::Key::F10) console.session.press(e2e::Key::Escape);
    console.session.settle();
    return latencies;
}

// One append of a Stop's line to a journal, as the console writes it after the byte.
std::vector<double> journalAppendTimes(int lines) {
    e2e::TempDir dir;
    journal::Journal log;
    log.open(dir.pathOf("line.journal"));
    log.witness = {"operator", "COM1", "/dev/ttyUSB0"};
    std::vector<double> times;
    for (int i = 0; i < lines; ++i) {
        const auto start = Clock::now();
        if (!log.write(log.record("stop").text("where", "at once")))
            throw std::runtime_error("the journal cannot be written: " + log.firstProblem());
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return times;
}

// From the Esc's write to the first screen without the dialog, checked after every read.
std::vector<double> escCloseTimes(int presses) {
    Console console;
    std::vector<double> times;
    for (int i = 0; i < presses; ++i) {
        console.session.press(e2e::Key::F4);
        require(console.session.waitForText("Position:"));
        const auto written = Clock::now();
        console.session.press(e2e::Key::Escape);
        const auto deadline = written + e2e::DEFAULT_BOUND;
        while (console.session.screen().contains("Position:")) {
            if (Clock::now() > deadline)
                throw std::runtime_error("Esc left the dialog open\n" + console.session.report());
            console.session.pump(std::chrono::milliseconds(100));
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
        console.session.settle();
    }
    return times;
}

// The idle CPU in slices of the time, so that a burst shows beside the rest.
std::vector<double> idleCpuPercents(double seconds) {
    Console console;
    std::vector<double> percents;
    for (int slice = 0; slice < IDLE_SLICES; ++slice)
        percents.push_back(cpuPercentOver(console.session, seconds / IDLE_SLICES));
    return percents;
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    const double idleSeconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;
    const Place places[] = {
        {"at the top level", e2e::Key::F10, ""},
        {"top level, journal", e2e::Key::F10, "", true},
        {"in a dialog (F4)", e2e::Key::F4, "Position:"},
        {"in the Move console", e2e::Key::F3, "Step multiplier:"},
    };
    try {
        for (const Place& place : places) {
            const auto latencies = stopLatencies(place, presses);
            std::printf("F6 -> stop byte %-20s %s, p99 %.1f ms; target p99 at most 10 ms\n",
                        place.name, figuresText(latencies, "ms").c_str(),
                        percentile(latencies, 0.99));
        }
        const auto appends = journalAppendTimes(10 * presses);
        std::printf("journal line appended %s, p99 %.1f us\n", figuresText(appends, "us").c_str(),
                    percentile(appends, 0.99));
        std::printf("lone Esc -> dialog closed %s; target median at most 30 ms\n",
                    figuresText(escCloseTimes(presses), "ms").c_str());
        std::printf(
            "CPU idle at the top level, %.0f s in slices, %% of one core: %s; target at "
            "most 0.5 %%\n",
            idleSeconds, figuresText(idleCpuPercents(idleSeconds), "%", 3).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
