// Measures the driver against the virtual controller without pacing: the round trip of
// one command byte and its reply, how fast a reply already waiting is taken, and the
// CPU that recvByte uses while it waits out its time-out.

#include "bench/driver_bench_support.h"
#include "bench/run_figures.h"
#include "os/clock.h"
#include "os/wire.h"
#include "serial/serial_port.h"
#include "sim/virtual_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using os::MonotonicClock;

constexpr int TIME_OUT_RUNS = 3;  // each waits the whole reply time-out

double usSince(MonotonicClock::time_point start) {
    return std::chrono::duration<double, std::micro>(MonotonicClock::now() - start).count();
}

void printWithTail(const char* what, std::vector<double> us) {
    const std::string figures = figuresText(us, "us");
    std::sort(us.begin(), us.end());
    std::printf("%-34s %s, p99 %.1f us\n", what, figures.c_str(),
                us[static_cast<size_t>(0.99 * double(us.size() - 1))]);
}

}  // namespace

int main() {
    sim::ControllerOptions options;
    options.pacing = false;
    options.misbehaviour.commandAnswers[DEV_STOP] = DEV_ACK;
    sim::VirtualController controller(options);
    ControllerLink link;
    if (!driverOnController(link, controller)) return 1;

    std::vector<double> roundTrips;
    for (int i = 0; i < 5000; ++i) {
        const auto start = MonotonicClock::now();
        link.sendByte(DEV_STOP);
        if (link.recvByte() != DEV_ACK) {
            std::fprintf(stderr, "round trip %d got no reply\n", i);
            return 1;
        }
        roundTrips.push_back(usSince(start));
    }
    printWithTail("send + reply round trip", roundTrips);

    std::vector<double> waiting;
    for (int i = 0; i < 500; ++i) {
        link.sendByte(DEV_STOP);
        os::delayMs(2);  // the reply is on the line by now
        const auto start = MonotonicClock::now();
        if (link.recvByte() != DEV_ACK) {
            std::fprintf(stderr, "waiting byte %d missing\n", i);
            return 1;
        }
        waiting.push_back(usSince(start));
    }
    printWithTail("recvByte with the byte waiting", waiting);

    sim::Misbehaviour silent;
    silent.silent = true;
    controller.setMisbehaviour(silent);
    std::vector<double> wallMs, cpuMs;
    for (int i = 0; i < TIME_OUT_RUNS; ++i) {
        link.sendByte(DEV_STOP);
        const double cpuBefore = threadCpuMs();
        const auto start = MonotonicClock::now();
        if (link.recvByte() != RECV_TIMEOUT) {
            std::fprintf(stderr, "a byte came from the silent controller\n");
            return 1;
        }
        wallMs.push_back(usSince(start) / 1e3);
        cpuMs.push_back(threadCpuMs() - cpuBefore);
    }
    printFigures("recvByte time-out, wall", wallMs, "ms", 0);
    printFigures("recvByte time-out, CPU (user+sys)", cpuMs, "ms", 3);
    link.closeUart();
    return 0;
}
