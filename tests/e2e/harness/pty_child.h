#pragma once

#include <sys/types.h>

#include <optional>

#include "harness/exit_status.h"
#include "harness/launch_options.h"

namespace e2e {

// A program running on the slave side of a new pseudo-terminal (stdin, stdout and
// stderr, controlling terminal); the caller holds the master. Destroying a child that
// still runs kills it and reaps it, so no process outlives its test.
class PtyChild {
public:
    // Throws std::runtime_error with the reason when the program cannot be started.
    explicit PtyChild(const LaunchOptions& options);
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    int masterFd() const { return master_; }
    pid_t pid() const { return pid_; }

    // A new window size; the kernel tells the program with SIGWINCH.
    void resize(int rows, int cols);
    // Closes the master, as a terminal emulator or an ssh link goes away: the kernel hangs
    // the terminal up and sends the program SIGHUP.
    void hangUp();

    // Reaps the child if it has ended; never blocks.
    std::optional<ExitStatus> poll();

private:
    void kill();

    int master_ = -1;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

}  // namespace e2e
