#include "ui/out_of_memory.h"

#include <utility>

namespace {
// Windows are built deep in the library's callbacks, which carry no context to the link.
OutOfMemorySink outOfMemorySink;
}  // namespace

void setOutOfMemorySink(OutOfMemorySink sink) { outOfMemorySink = std::move(sink); }

void traceOutOfMemory(const char* what) {
    if (outOfMemorySink) outOfMemorySink(std::string("out of memory: ") + what + " not opened");
}
