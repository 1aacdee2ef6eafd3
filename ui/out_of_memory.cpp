#include "ui/out_of_memory.h"

#include "serial/trace.h"

#include <string>

namespace {
// Windows are built deep in the library's callbacks, which carry no context to the link.
Trace* outOfMemoryTrace = nullptr;
}  // namespace

void setOutOfMemoryTrace(Trace* trace) { outOfMemoryTrace = trace; }

void traceOutOfMemory(const char* what) {
    if (outOfMemoryTrace)
        outOfMemoryTrace->event(std::string("out of memory: ") + what + " not opened");
}
