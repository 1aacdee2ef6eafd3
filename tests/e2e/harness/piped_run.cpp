/*
 * Runs a program with its output and errors in two pipes and gathers both texts and the exit
 * status under one deadline. The argument and environment arrays are built before the fork, the
 * child puts the pipes in place and executes the program, and the parent drains the pipes before
 * it waits for the exit. That order matters: a child blocked on a full pipe would never end if the
 * parent waited first.
 */
#include "harness/piped_run.h"

#include <linux/close_range.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "harness/child_environment.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Reads both pipes until each has closed or the deadline has passed.
void drain(int outFd, int errFd, PipedRun& run, Clock::time_point deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A negative timeout would make poll wait without limit. Less than a millisecond left is
        // cut to 0 and ends the reading too.
        if (left.count() <= 0) return;
        if (::poll(fds, 2, int(left.count())) < 0 && errno != EINTR) return;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                into[i]->append(chunk, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                // poll skips negative descriptors and clears their events, so a closed pipe
                // neither wakes the loop again nor is read again.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

PipedRun runPiped(const LaunchOptions& options, Duration bound) {
    std::vector<std::string> args{options.program};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = childEnvironment(options.environment);
    // The pointers lead into the strings of args and env, which must stay alive and unchanged
    // until the exec.
    std::vector<char*> argv = pointersTo(args);
    std::vector<char*> envp = pointersTo(env);

    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec; exit code 127 says the start failed.
        setsid();
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(outPipe[1], STDOUT_FILENO) < 0 ||
            dup2(errPipe[1], STDERR_FILENO) < 0)
            _exit(127);
        // Marks the descriptors from 3 up to close at the exec; the three that dup2 has just made
        // stay open for the program.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(127);
        execve(options.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // Kept at once, as the calls to close may overwrite errno.
    const int forkError = errno;
    // While the parent holds a write end, its read never meets the end of the file, and the drain
    // would last until the deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error(std::string("cannot start a program: ") +
                                 std::strerror(forkError));
    }

    PipedRun run;
    const auto deadline = Clock::now() + bound;
    drain(outPipe[0], errPipe[0], run, deadline);
    close(outPipe[0]);
    close(errPipe[0]);
    int waitStatus = 0;
    while (true) {
        // Tried before the deadline is looked at, so a child that has ended still gets its status
        // when something else held the pipes open to the bound.
        const pid_t reaped = waitpid(pid, &waitStatus, WNOHANG);
        if (reaped == pid) {
            run.status = ExitStatus::fromWait(waitStatus);
            break;
        }
        if (Clock::now() >= deadline) {
            // The status stays empty here, which endedWith reports as still running; the wait only
            // reaps the killed child.
            kill(pid, SIGKILL);
            while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {}
            break;
        }
        usleep(1000);
    }
    return run;
}

testing::AssertionResult endedWith(const PipedRun& run, int code) {
    if (run.status && *run.status == ExitStatus::exited(code)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << (run.status ? run.status->describe() : "still running")
                                       << ", not exit code " << code << "\nstdout:\n"
                                       << run.out << "\nstderr:\n"
                                       << run.err;
}

}  // namespace e2e
