#include "ui/out_of_memory.h"

#include <string>

#include "serial/trace.h"

void traceOutOfMemory(const char* what) {
    traceEvent(std::string("out of memory: ") + what + " not opened");
}
