#pragma once
// What the console does when memory runs out for a window: it goes on without the window,
// and the trace says which one was not opened.

#include <functional>
#include <new>
#include <string>

// Takes the "out of memory" lines; the console points it at its link's trace at start, so
// the toolkit needs nothing of the link. Without one nothing is written.
using OutOfMemorySink = std::function<void(const std::string& line)>;
void setOutOfMemorySink(OutOfMemorySink sink);

// Hands "out of memory: WHAT not opened" to the sink.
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
