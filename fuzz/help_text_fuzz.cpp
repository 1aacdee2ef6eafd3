// The help file in the compiler's source syntax.
#include "fuzz/help_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, COMPILED_HELP_MAGIC.size()) == COMPILED_HELP_MAGIC)
        return 0;  // the other form's
    return fuzzHelpFile(bytes);
}
