// The project-file loader in the SameTime format, with its round trip.
#include "fuzz/project_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzProjectText(data, size, SameTime);
}
