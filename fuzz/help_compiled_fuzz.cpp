// The compiled help file: whatever the input begins with, it is read as one.
#include <string>

#include "fuzz/help_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes.replace(0, COMPILED_HELP_MAGIC.size(), COMPILED_HELP_MAGIC);
    return fuzzHelpFile(bytes);
}
