#pragma once
// What the driver benchmarks share: the driver on a virtual controller as COM1, and the
// CPU time of the measuring thread.
#include <sys/resource.h>

#include <cstdio>

#include "os/port_discovery.h"
#include "serial/serial_port.h"
#include "sim/virtual_controller.h"

// Starts the controller and opens COM1 on it; false, after saying why, when either fails.
inline bool driverOnController(ControllerLink& link, sim::VirtualController& controller) {
    if (!controller.start()) {
        std::fprintf(stderr, "cannot start the virtual controller: %s\n",
                     controller.failure().c_str());
        return false;
    }
    os::PortTable table;
    table.source = "benchmark";
    table.devices[0] = controller.slavePath();
    link.installPortTable(table);
    link.portIndex = 0;
    link.setPort();
    link.initUart();
    if (const Status problem = link.linkProblem(); !problem.ok()) {
        std::fprintf(stderr, "%s\n", problem.detail.c_str());
        return false;
    }
    return true;
}

// User plus system time of the calling thread, in milliseconds.
inline double threadCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
           usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
}
