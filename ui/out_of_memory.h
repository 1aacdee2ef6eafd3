#pragma once
// What the console does when memory runs out for a window: it goes on without the window,
// and the trace says which one was not opened.

#include <new>

class Trace;

// The trace told of a window not opened; the console sets its link's trace at start.
// Without one nothing is written.
void setOutOfMemoryTrace(Trace* trace);

// Writes "out of memory: WHAT not opened" to the trace.
void traceOutOfMemory(const char* what);

// What build returns, or null when memory ran out, traced under what.
template <typename Build>
auto buildOrTrace(Build build, const char* what) -> decltype(build()) {
    try {
        return build();
    } catch (const std::bad_alloc&) {
        traceOutOfMemory(what);
        return nullptr;
    }
}
