#pragma once
// What every fuzz target shares: a broken promise ends the run as a crash does, so that
// libFuzzer keeps the input; readers that open files by bare name get a directory of
// their own.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline void require(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// libFuzzer opens the paths of its command line (the corpus folders and inputs, the
// artifacts) whenever it needs them, also after an input has moved the process into its
// scratch directory; made absolute first, they still name what the user meant. The
// artifacts, by default in the directory the run started in, get that directory's path.
inline void resolvePathArguments(int* argc, char*** argv) {
    constexpr const char* PATH_FLAGS[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                          "-merge_control_file=", "-features_dir="};
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    char* here = getcwd(nullptr, 0);
    require(here != nullptr, "the directory of the run is known");
    const std::string start = std::string(here) + "/";
    std::free(here);
    auto absolute = [&start](const std::string& path) {
        return path.empty() || path[0] == '/' ? path : start + path;
    };
    bool artifactsPlaced = false;
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        if (i > 0 && argument[0] != '-') argument = absolute(argument);
        for (const char* flag : PATH_FLAGS)
            if (argument.rfind(flag, 0) == 0)
                argument = flag + absolute(argument.substr(std::strlen(flag)));
        if (argument.rfind("-artifact_prefix=", 0) == 0 ||
            argument.rfind("-exact_artifact_path=", 0) == 0)
            artifactsPlaced = true;
        arguments.push_back(argument);
    }
    if (!artifactsPlaced) arguments.push_back("-artifact_prefix=" + start);
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = int(arguments.size());
    *argv = pointers.data();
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
