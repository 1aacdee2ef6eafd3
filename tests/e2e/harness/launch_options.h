#pragma once

#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Environment = std::vector<std::pair<std::string, std::string>>;

// What to start and in which surroundings. The child sees the same terminal on every
// machine: from the caller it gets only PATH, HOME, USER, LOGNAME, TMPDIR,
// UBSAN_OPTIONS, LSAN_OPTIONS and ASAN_SYMBOLIZER_PATH (no TORVAN_* device settings),
// then TERM=xterm-256color, LANG=C.UTF-8 and ASAN_OPTIONS=detect_leaks=0 (leaks
// inside third-party libraries must not fail the exit code), then `environment`,
// whose entries replace any of these.
struct LaunchOptions {
    std::string program;  // a path; the search path is not consulted
    std::vector<std::string> arguments;
    std::string workingDirectory;  // empty: the caller's
    Environment environment;
    int rows = 25;
    int cols = 80;
};

}  // namespace e2e
