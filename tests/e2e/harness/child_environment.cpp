/*
 * Builds the environment entries and the pointer arrays that a program is started with. A map
 * keyed by name collects the variables, so a later assignment replaces an earlier one and no name
 * comes out twice.
 */
#include "harness/child_environment.h"

#include <cstdlib>
#include <map>

namespace e2e {

namespace {

const char* const kInheritedVariables[] = {
    "PATH",   "HOME",          "USER",         "LOGNAME",
    "TMPDIR", "UBSAN_OPTIONS", "LSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH",
};

}  // namespace

std::vector<std::string> childEnvironment(const Environment& extra) {
    std::map<std::string, std::string> variables;
    // A variable the caller has not set stays absent instead of becoming empty.
    for (const char* name : kInheritedVariables)
        if (const char* value = std::getenv(name)) variables[name] = value;
    variables["TERM"] = "xterm-256color";
    variables["LANG"] = "C.UTF-8";
    variables["ASAN_OPTIONS"] = "detect_leaks=0";
    for (const auto& [name, value] : extra) variables[name] = value;

    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers aim into the strings themselves, so `texts` must outlive the result and stay
// unchanged while it is in use.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace e2e
