// Measures full downloads of the step table against the virtual controller, which keeps
// the time of a 9600-baud line both ways, and sets each beside the floor: the time the
// bytes take on the line plus the pauses the protocol prescribes. The same again with
// every reply held back 16 ms, as the default latency timer of an FTDI adapter does,
// and once without the line's time, which leaves the cost of the two programs' sides.
// Beside the times, the write(2) calls a download hands the device: on a USB adapter each
// can become a transfer of its own, with a gap on the line after it.

#include "bench/driver_bench_support.h"
#include "bench/run_figures.h"
#include "data/file_state.h"
#include "data/program_defaults.h"
#include "os/clock.h"
#include "os/wire.h"
#include "serial/exchange_reporter.h"
#include "serial/serial_port.h"
#include "serial/table_download.h"
#include "serial/table_image.h"
#include "sim/virtual_controller.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using os::MonotonicClock;

constexpr int RUNS = 5;
constexpr int ADAPTER_LATENCY_MS = 16;
constexpr double BYTE_MS = LINE_BYTE_SECONDS * 1000;
constexpr int CONSOLE_BYTES = 1 + TABLE_IMAGE_SIZE;
// The command's DEV_ACK and one per block; the checksum byte crosses during the last
// block's pause and costs nothing on its own.
constexpr int REPLIES = 1 + TABLE_BLOCK_COUNT;
constexpr double PAUSES_MS = ACKNOWLEDGE_PAUSE_MS + TABLE_BLOCK_COUNT * BLOCK_PAUSE_MS;

double floorMs(int latencyMs) {
    return (CONSOLE_BYTES + REPLIES) * BYTE_MS + PAUSES_MS + REPLIES * latencyMs;
}

struct Outcome : ExchangeReporter, WaitIndicator {
    void error(const std::string& lines) override { message = "error: " + lines; }
    void confirmation(const std::string& lines) override { message = lines; }
    void show() override {}
    // What the scripted download prints, so the count's cost is in the figures.
    void progress(const DownloadProgress& p) override { progress_ = progressText(p); }
    void remove() override {}
    std::string message;
    std::string progress_;
};

// The start-up table, as the console downloads it before anything is loaded.
const Project& startTable() {
    static const Project project = [] {
        Project start;
        fillProgramDefaults(start);
        return start;
    }();
    return project;
}

double msSince(MonotonicClock::time_point start) {
    return std::chrono::duration<double, std::milli>(MonotonicClock::now() - start).count();
}

double imageUs() {
    constexpr int repeats = 2000;
    volatile uint8_t sink = 0;  // keeps the loop from being optimised away
    const auto start = MonotonicClock::now();
    for (int i = 0; i < repeats; ++i)
        sink = tableChecksum(tableImage(startTable().stepTable, MotionMode(i & 1)));
    (void)sink;
    return msSince(start) * 1e3 / repeats;
}

struct Figures {
    std::vector<double> wallMs;  // sorted
    std::vector<double> cpuMs;   // of the console's side, each run
    uint64_t writesPerRun = 0;   // the most any run made
    double median() const { return wallMs[wallMs.size() / 2]; }
};

// Full downloads of the start-up table, alternating the two modes; false when one failed.
// With a trace path, the line is traced to that file, as --trace does.
bool measure(const sim::ControllerOptions& options, Figures& figures,
             const std::string& tracePath = {}) {
    sim::VirtualController controller(options);
    ControllerLink link;
    if (!tracePath.empty()) {
        if (const Status traced = link.trace.start(tracePath); !traced.ok()) {
            std::fprintf(stderr, "%s\n", traced.detail.c_str());
            return false;
        }
    }
    if (!driverOnController(link, controller)) return false;
    Outcome outcome;
    setExchangeReporter(&outcome);
    bool allOk = true;
    for (int run = 0; run < RUNS && allOk; ++run) {
        outcome.message.clear();
        const double cpuBefore = threadCpuMs();
        const uint64_t writesBefore = link.deviceWrites();
        const auto start = MonotonicClock::now();
        sendStepTable(link, startTable().stepTable, MotionMode(run & 1), outcome);
        figures.wallMs.push_back(msSince(start));
        figures.cpuMs.push_back(threadCpuMs() - cpuBefore);
        figures.writesPerRun = std::max(figures.writesPerRun, link.deviceWrites() - writesBefore);
        allOk = outcome.message == "Download OK.";
        if (!allOk) std::fprintf(stderr, "download %d: %s\n", run, outcome.message.c_str());
    }
    setExchangeReporter(nullptr);
    link.closeUart();
    std::sort(figures.wallMs.begin(), figures.wallMs.end());
    return allOk;
}

void print(const char* what, const Figures& f) {
    std::printf("%-30s %s; console CPU %s; %llu writes\n", what,
                figuresText(f.wallMs, "ms", 0).c_str(), figuresText(f.cpuMs, "ms", 0).c_str(),
                static_cast<unsigned long long>(f.writesPerRun));
}

void printAgainstFloor(const char* what, const Figures& f, double floor) {
    print(what, f);
    std::printf("%-30s floor %5.0f ms  ratio %.3f (min %.3f)\n", "", floor, f.median() / floor,
                f.wallMs.front() / floor);
}

}  // namespace

// The median CPU of the console's side, traced against untraced.
void printTraceCost(const Figures& plain, const Figures& traced) {
    const double plainMs = figuresOf(plain.cpuMs).median;
    const double tracedMs = figuresOf(traced.cpuMs).median;
    std::printf("%-30s console CPU %+.1f ms a download (%+.0f %%)\n", "the trace's cost",
                tracedMs - plainMs, plainMs > 0 ? (tracedMs - plainMs) * 100 / plainMs : 0.0);
}

int main() {
    sim::ControllerOptions line, adapter, unpaced;
    adapter.latencyMs = ADAPTER_LATENCY_MS;
    unpaced.pacing = false;
    char traceDir[] = "/tmp/torvan-download-bench-XXXXXX";
    if (!mkdtemp(traceDir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string tracePath = std::string(traceDir) + "/line.trace";
    Figures onLine, onAdapter, withoutLine, traced;
    const bool measured = measure(line, onLine) && measure(adapter, onAdapter) &&
                          measure(unpaced, withoutLine) && measure(line, traced, tracePath);
    std::remove(tracePath.c_str());
    rmdir(traceDir);
    if (!measured) return 1;

    std::printf("image + checksum %.1f us; on the line %d + %d bytes (%.0f ms), pauses %.0f ms\n",
                imageUs(), CONSOLE_BYTES, REPLIES, (CONSOLE_BYTES + REPLIES) * BYTE_MS, PAUSES_MS);
    printAgainstFloor((std::to_string(LINE_BAUD) + "-baud line").c_str(), onLine, floorMs(0));
    printAgainstFloor("line + 16 ms adapter latency", onAdapter, floorMs(ADAPTER_LATENCY_MS));
    std::printf("%-30s %.3f x the plain line's floor\n", "", onAdapter.median() / floorMs(0));
    print("without the line's time", withoutLine);
    std::printf("%-30s above the pauses %.0f ms\n", "", withoutLine.median() - PAUSES_MS);
    print("traced to a file", traced);
    printTraceCost(onLine, traced);
    return 0;
}
