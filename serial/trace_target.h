#pragma once
// Where a trace may go: a plain file (made when it is missing), /dev/null, or standard
// error when that is no terminal. Anything else is refused before it is opened: a pipe
// would hold the console up until a reader came, a terminal would have the trace drawn
// over the screen, and opening a device can act on it.

#include <string>

struct TraceTarget {
    int fd = -1;         // open for appending; -1 when refused
    std::string reason;  // why not, e.g. "it is a device, not a file"
};

TraceTarget openTraceTarget(const std::string& path);
