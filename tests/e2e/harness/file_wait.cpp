/*
 * Waits for a file's content through the session's own waiting loop, with a condition that ignores
 * the screen and reads the file.
 */
#include "harness/file_wait.h"

namespace e2e {

testing::AssertionResult fileHolds(TerminalSession& console, const TempDir& dir,
                                   const std::string& name,
                                   const std::optional<std::string>& expected) {
    const bool held = console.waitUntil(name + " as expected",
                                        [&](const Screen&) { return dir.read(name) == expected; });
    if (held) return testing::AssertionSuccess();
    // This is a fresh read after the wait gave up, so it may show newer content than the last
    // comparison saw.
    const std::optional<std::string> found = dir.read(name);
    return testing::AssertionFailure()
           << name << " holds " << (found ? testing::PrintToString(*found) : "nothing")
           << ", expected " << (expected ? testing::PrintToString(*expected) : "no file");
}

}  // namespace e2e
