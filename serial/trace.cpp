#include "serial/trace.h"

#include "os/clock.h"
#include "serial/trace_target.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A bare FILE* on purpose: it stays usable while static objects are destroyed at exit.
FILE* traceFile = nullptr;
std::string tracePath;
std::string writeFailure;  // how a write error ended the trace; told at exit
os::MonotonicClock::time_point traceStart;

void endOnError(int error) {
    if (writeFailure.empty())
        writeFailure = "the trace file " + tracePath +
                       " could not be written: " + std::strerror(error) + "; the trace ends there";
    std::fclose(traceFile);
    traceFile = nullptr;
}

// What was buffered goes out first, so a failure of that last write is not lost either.
void closeTrace() {
    if (!traceFile) return;
    if (std::fflush(traceFile) != 0) {
        endOnError(errno);
        return;
    }
    std::fclose(traceFile);
    traceFile = nullptr;
}

void writeLine(const char* text) {
    if (!traceFile) return;
    const double seconds =
        std::chrono::duration<double>(os::MonotonicClock::now() - traceStart).count();
    if (std::fprintf(traceFile, "%11.6f  %s\n", seconds, text) < 0) endOnError(errno);
}

void flush() {
    if (traceFile && std::fflush(traceFile) != 0) endOnError(errno);
}

void writeByte(const char* direction, uint8_t byte) {
    if (!traceFile) return;
    char text[16];
    std::snprintf(text, sizeof text, "%s 0x%02X", direction, byte);
    writeLine(text);
}

// The write error that ended a trace is told after the screen is given back.
void tellAtExit() {
    if (const Status stopped = stopTrace(); !stopped.ok())
        std::fprintf(stderr, "torvan: %s\n", stopped.detail.c_str());
}

}  // namespace

Status startTrace(const std::string& path) {
    static const bool toldAtExit = std::atexit(tellAtExit) == 0;
    (void)toldAtExit;
    closeTrace();
    const TraceTarget target = openTraceTarget(path);
    if (target.fd < 0)
        return failedWith("cannot write the trace file " + path + ": " + target.reason);
    traceFile = fdopen(target.fd, "a");
    if (!traceFile) {
        const int error = errno;
        close(target.fd);
        return failedWith("cannot write the trace file " + path + ": " + std::strerror(error));
    }
    tracePath = path;
    traceStart = os::MonotonicClock::now();
    const std::time_t now = std::time(nullptr);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(traceFile, "# serial trace started %s; times in seconds since then\n", started);
    flush();
    return {};
}

Status startTraceFromEnvironment() {
    // A trace asked for on the command line is the operator's word for this run.
    if (traceFile) return {};
    const char* path = std::getenv("TORVAN_TRACE");
    if (!path || !*path) return {};
    return startTrace(path);
}

Status stopTrace() {
    closeTrace();
    std::string failure;
    failure.swap(writeFailure);
    return failure.empty() ? Status{} : failedWith(failure);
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
