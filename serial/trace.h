#pragma once
// A record of the traffic, for finding out what happened on the line: one timestamped
// line per byte in either direction and per open, close or failure of the device.
// Nothing is written unless it is asked for. The lines of a frame are written together,
// each reply and event at once. A write that fails ends the trace, and the program says
// so on standard error as the trace is destroyed, after the screen is given back.

#include "os/clock.h"
#include "os/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Ok once tracing to path has started; otherwise the detail says why it cannot.
    // Only a plain file, /dev/null or a standard error that is no terminal takes a trace.
    // A trace already running is ended first.
    Status start(const std::string& path);
    // Starts the trace that TORVAN_TRACE names, if it names one and no trace is running
    // yet; the result as for start.
    Status startFromEnvironment();
    // Ends the trace; not ok when a write error ended it early, and the detail says how.
    Status stop();

    // What the serial port hands over: the bytes of a frame, a reply, what it could not
    // send and why, what it threw away unread, and the device's events.
    void sent(const uint8_t* bytes, size_t count);
    void received(uint8_t byte);
    void dropped(const uint8_t* bytes, size_t count, const std::string& reason);
    void discarded(const std::vector<uint8_t>& bytes);
    void event(const std::string& text);

private:
    void endOnError(int error);
    void close();
    void writeLine(const char* text);
    void writeByte(const char* direction, uint8_t byte, const std::string& after = {});
    void flush();

    // A bare FILE*: it is closed by hand, with its last write's failure kept.
    FILE* file_ = nullptr;
    std::string path_;
    std::string writeFailure_;  // how a write error ended the trace; told at the end
    os::MonotonicClock::time_point start_;
};
