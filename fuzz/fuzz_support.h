#pragma once
// What every fuzz target shares: a broken promise ends the run as a crash does, so that
// libFuzzer keeps the input; readers that open files by bare name get a directory of
// their own.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void require(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// Made once per run and entered; in memory where the system offers it, since every input
// is written to it.
inline void enterScratchDirectory() {
    static const bool entered = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/torvan-fuzz-XXXXXX";
        require(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
        require(chdir(pattern.c_str()) == 0, "the scratch directory can be entered");
        return true;
    }();
    (void)entered;
}

inline void writeInput(const char* name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name, "wb");
    require(file != nullptr, "the input can be written");
    require(std::fwrite(data, 1, size, file) == size || size == 0, "the input is written whole");
    std::fclose(file);
}
