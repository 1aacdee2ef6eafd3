// Measures full downloads of the step table against the virtual controller, paced and
// unpaced, and sets them beside the time the same bytes would take on a real 9600-baud
// line. A pseudo-terminal moves the console's own bytes at once and at most the
// controller's replies are paced, so what is left above their line time and the fixed
// pauses is the cost of the two programs' sides.

#include "bench/driver_bench_support.h"
#include "data/program_defaults.h"
#include "os/clock.h"
#include "serial/exchange_reporter.h"
#include "serial/serial_port.h"
#include "serial/table_download.h"
#include "serial/table_image.h"
#include "sim/virtual_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using os::MonotonicClock;

constexpr int runs = 5;
constexpr double BYTE_MS = 10.0 / 9600 * 1000;                   // 8N1: ten bits a byte
constexpr int REPLIES_PER_DOWNLOAD = 1 + TABLE_BLOCK_COUNT + 1;  // ACK, one per block, checksum
constexpr double PAUSES_MS = 10 + TABLE_BLOCK_COUNT * 2;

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

double msSince(MonotonicClock::time_point start) {
    return std::chrono::duration<double, std::milli>(MonotonicClock::now() - start).count();
}

double imageUs() {
    constexpr int repeats = 2000;
    volatile uint8_t sink = 0;  // keeps the loop from being optimised away
    const auto start = MonotonicClock::now();
    for (int i = 0; i < repeats; ++i)
        sink = tableChecksum(tableImage(stepTable, MotionMode(i & 1)));
    (void)sink;
    return msSince(start) * 1e3 / repeats;
}

struct Figures {
    std::vector<double> wallMs;  // sorted
    double cpuMsPerRun = 0;
    double median() const { return wallMs[wallMs.size() / 2]; }
};

// Full downloads of the start-up table, alternating the two modes; false when one failed.
bool measure(bool pacing, Figures& figures) {
    sim::ControllerOptions options;
    options.pacing = pacing;
    sim::VirtualController controller(options);
    if (!driverOnController(controller)) return false;
    Outcome outcome;
    setExchangeReporter(&outcome);
    double cpu = 0;
    bool allOk = true;
    for (int run = 0; run < runs && allOk; ++run) {
        outcome.message.clear();
        const double cpuBefore = threadCpuMs();
        const auto start = MonotonicClock::now();
        sendStepTable(stepTable, MotionMode(run & 1), outcome);
        figures.wallMs.push_back(msSince(start));
        cpu += threadCpuMs() - cpuBefore;
        allOk = outcome.message == "Download OK.";
        if (!allOk) std::fprintf(stderr, "download %d: %s\n", run, outcome.message.c_str());
    }
    setExchangeReporter(nullptr);
    closeUart();
    std::sort(figures.wallMs.begin(), figures.wallMs.end());
    figures.cpuMsPerRun = cpu / runs;
    return allOk;
}

void print(const char* what, const Figures& f, double lineShareMs) {
    std::printf("%-34s n=%d  min %.0f ms  median %.0f ms  max %.0f ms  CPU %.1f ms\n", what, runs,
                f.wallMs.front(), f.median(), f.wallMs.back(), f.cpuMsPerRun);
    std::printf("  above replies and pauses (median) %.0f ms\n", f.median() - lineShareMs);
}

}  // namespace

int main() {
    fillProgramDefaults();
    Figures paced, unpaced;
    if (!measure(true, paced) || !measure(false, unpaced)) return 1;

    const double pacedRepliesMs = REPLIES_PER_DOWNLOAD * BYTE_MS;
    const double lineMs = (1 + TABLE_IMAGE_SIZE) * BYTE_MS + pacedRepliesMs + PAUSES_MS;
    std::printf("image + checksum                   %.1f us\n", imageUs());
    std::printf("fixed pauses %.0f ms; paced replies on the line %.0f ms\n", PAUSES_MS,
                pacedRepliesMs);
    print("full download, paced controller", paced, pacedRepliesMs + PAUSES_MS);
    print("full download, unpaced controller", unpaced, PAUSES_MS);
    std::printf("on a 9600-baud line                %.0f ms (image alone %.0f ms)\n", lineMs,
                TABLE_IMAGE_SIZE * BYTE_MS);
    return 0;
}
