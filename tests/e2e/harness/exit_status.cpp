/*
 * Turns a waitpid status into an exit code or a signal number and words it for test messages.
 */
#include "harness/exit_status.h"

#include <string.h>
#include <sys/wait.h>

namespace e2e {

ExitStatus ExitStatus::fromWait(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return {true, WTERMSIG(waitStatus)};
    return {false, WEXITSTATUS(waitStatus)};
}

std::string ExitStatus::describe() const {
    if (!signalled) return "exit code " + std::to_string(value);
    // Signal 9 gives "killed by signal 9 (SIGKILL)"; a number without a known name yields null and
    // drops the parenthesis.
    const char* name = sigabbrev_np(value);
    return "killed by signal " + std::to_string(value) +
           (name ? std::string(" (SIG") + name + ")" : "");
}

}  // namespace e2e
