// Measures the driver against the virtual controller without pacing: the round trip of
// one command byte and its reply, how fast a reply already waiting is taken, and the
// CPU that recvByte uses while it waits out its time-out.

#include "bench/driver_bench_support.h"
#include "os/clock.h"
#include "serial/device_commands.h"
#include "serial/serial_port.h"
#include "sim/virtual_controller.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using os::MonotonicClock;

double usSince(MonotonicClock::time_point start) {
    return std::chrono::duration<double, std::micro>(MonotonicClock::now() - start).count();
}

void printFigures(const char* what, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[static_cast<size_t>(q * (us.size() - 1))]; };
    std::printf("%-34s n=%zu  median %.1f us  p99 %.1f us  max %.1f us\n", what, us.size(), at(0.5),
                at(0.99), us.back());
}

}  // namespace

int main() {
    sim::ControllerOptions options;
    options.pacing = false;
    options.misbehaviour.commandAnswers[DEV_STOP] = DEV_ACK;
    sim::VirtualController controller(options);
    if (!driverOnController(controller)) return 1;

    std::vector<double> roundTrips;
    for (int i = 0; i < 5000; ++i) {
        const auto start = MonotonicClock::now();
        sendByte(DEV_STOP);
        if (recvByte() != DEV_ACK) {
            std::fprintf(stderr, "round trip %d got no reply\n", i);
            return 1;
        }
        roundTrips.push_back(usSince(start));
    }
    printFigures("send + reply round trip", roundTrips);

    std::vector<double> waiting;
    for (int i = 0; i < 500; ++i) {
        sendByte(DEV_STOP);
        os::delayMs(2);  // the reply is on the line by now
        const auto start = MonotonicClock::now();
        if (recvByte() != DEV_ACK) {
            std::fprintf(stderr, "waiting byte %d missing\n", i);
            return 1;
        }
        waiting.push_back(usSince(start));
    }
    printFigures("recvByte with the byte waiting", waiting);

    sim::Misbehaviour silent;
    silent.silent = true;
    controller.setMisbehaviour(silent);
    sendByte(DEV_STOP);
    const double cpuBefore = threadCpuMs();
    const auto start = MonotonicClock::now();
    const uint16_t result = recvByte();
    const double wallMs = usSince(start) / 1e3;
    const double cpuUsed = threadCpuMs() - cpuBefore;
    std::printf(
        "recvByte time-out                  %s after %.0f ms wall, %.3f ms CPU (user+sys)\n",
        result == RECV_TIMEOUT ? "RECV_TIMEOUT" : "a byte (unexpected)", wallMs, cpuUsed);
    closeUart();
    return 0;
}
