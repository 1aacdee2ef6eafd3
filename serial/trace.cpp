#include "serial/trace.h"

#include "os/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A bare FILE* on purpose: it stays usable while static objects are destroyed at exit.
FILE* traceFile = nullptr;
os::MonotonicClock::time_point traceStart;

void writeLine(const char* text) {
    if (!traceFile) return;
    const double seconds =
        std::chrono::duration<double>(os::MonotonicClock::now() - traceStart).count();
    std::fprintf(traceFile, "%11.6f  %s\n", seconds, text);
}

void flush() {
    if (traceFile) std::fflush(traceFile);
}

void writeByte(const char* direction, uint8_t byte) {
    if (!traceFile) return;
    char text[16];
    std::snprintf(text, sizeof text, "%s 0x%02X", direction, byte);
    writeLine(text);
}

}  // namespace

std::string startTrace(const std::string& path) {
    stopTrace();
    traceFile = std::fopen(path.c_str(), "a");
    if (!traceFile) return "cannot write the trace file " + path + ": " + std::strerror(errno);
    traceStart = os::MonotonicClock::now();
    const std::time_t now = std::time(nullptr);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(traceFile, "# serial trace started %s; times in seconds since then\n", started);
    std::fflush(traceFile);
    return {};
}

std::string startTraceFromEnvironment() {
    // A trace asked for on the command line is the operator's word for this run.
    if (traceFile) return {};
    const char* path = std::getenv("TORVAN_TRACE");
    if (!path || !*path) return {};
    return startTrace(path);
}

void stopTrace() {
    if (!traceFile) return;
    std::fclose(traceFile);
    traceFile = nullptr;
}

void traceSent(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) writeByte("TX", bytes[i]);
    flush();
}

void traceReceived(uint8_t byte) {
    writeByte("RX", byte);
    flush();
}

void traceEvent(const std::string& text) {
    writeLine(text.c_str());
    flush();
}
