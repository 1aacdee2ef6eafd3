#pragma once
// A record of the traffic, for finding out what happened on the line: one timestamped
// line per byte in either direction and per open, close or failure of the device.
// Nothing is written unless it is asked for. The lines of a frame are written together,
// each reply and event at once. A write that fails ends the trace, and the program says
// so on standard error as it exits.

#include "os/result.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Ok once tracing to path has started; otherwise the detail says why it cannot.
// Only a plain file, /dev/null or a standard error that is no terminal takes a trace.
// A trace already running is ended first.
Status startTrace(const std::string& path);
// Starts the trace that TORVAN_TRACE names, if it names one and no trace is running yet;
// the result as for startTrace.
Status startTraceFromEnvironment();
// Ends the trace; not ok when a write error ended it early, and the detail says how.
Status stopTrace();

// Written by the driver.
void traceSent(const uint8_t* bytes, size_t count);
void traceReceived(uint8_t byte);
void traceEvent(const std::string& text);
