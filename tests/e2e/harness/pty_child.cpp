/*
 * Starts a program on a new pseudo-terminal and owns both the terminal's master side and the
 * process. The constructor returns only once the program has been executed, and otherwise throws
 * with the reason the child sent through a pipe. A process can be reaped only once, so poll and
 * kill share the stored status, and the destructor kills what still runs before it closes the
 * terminal.
 */
#include "harness/pty_child.h"

#include "harness/child_environment.h"

#include <linux/close_range.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

namespace {

// Which step of the start failed, and its errno.
struct StartFailure {
    bool inChdir;
    int error;
};

[[noreturn]] void reportStartFailure(int errorPipe, bool inChdir) {
    // errno is copied first, before the write can change it.
    const StartFailure failure{inChdir, errno};
    (void)!write(errorPipe, &failure, sizeof failure);
    // Unlike exit, this runs no exit handlers and flushes no buffers that the child has copied
    // from the test process.
    _exit(127);
}

// Only async-signal-safe calls between fork and exec; a failure goes back through the
// pipe, whose write end closes by itself on a successful exec.
[[noreturn]] void execInChild(const LaunchOptions& options, char* const* argv, char* const* envp,
                              int errorPipe) {
    // The directory changes before the exec, so a relative program path is resolved from the
    // working directory.
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
        reportStartFailure(errorPipe, true);
    execve(options.program.c_str(), argv, envp);
    reportStartFailure(errorPipe, false);
}

}  // namespace

PtyChild::PtyChild(const LaunchOptions& options) {
    std::vector<std::string> args{options.program};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = childEnvironment(options.environment);
    std::vector<char*> argv = pointersTo(args);
    std::vector<char*> envp = pointersTo(env);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));

    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.cols);
    // The size is set before the program starts, so its first query already gets these rows and
    // columns.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        close(errorPipe[0]);
        // The program starts as from a shell, holding nothing of the test's but its terminal.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execInChild(options, argv.data(), envp.data(), errorPipe[1]);
    }
    const int forkError = errno;
    // The read below ends only when every write end is closed, the parent's own included.
    close(errorPipe[1]);
    if (pid_ < 0) {
        close(errorPipe[0]);
        throw std::runtime_error(std::string("cannot start a program on a pseudo-terminal: ") +
                                 std::strerror(forkError));
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // A read from the master with nothing waiting then fails with EAGAIN and does not block.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    StartFailure failure{};
    ssize_t got;
    // Waits for the child's exec: 0 bytes mean that it succeeded and closed the pipe, a whole
    // StartFailure that a step failed.
    do got = read(errorPipe[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (got == sizeof failure) {
        int ignored;
        // A constructor that throws gets no destructor call, so the child is reaped and the master
        // closed here.
        waitpid(pid_, &ignored, 0);
        close(master_);
        const std::string what = failure.inChdir ? "cannot enter " + options.workingDirectory
                                                 : "cannot run " + options.program;
        throw std::runtime_error(what + ": " + std::strerror(failure.error));
    }
}

PtyChild::~PtyChild() {
    kill();
    if (master_ >= 0) close(master_);
}

void PtyChild::hangUp() {
    if (master_ >= 0) close(master_);
    // Keeps the destructor from closing a descriptor number that may since belong to another file.
    master_ = -1;
}

void PtyChild::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // The kernel tells the terminal's foreground processes of a changed size with SIGWINCH.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0)
        throw std::runtime_error(std::string("cannot resize the terminal: ") +
                                 std::strerror(errno));
}

std::optional<ExitStatus> PtyChild::poll() {
    if (status_) return status_;
    int waitStatus = 0;
    pid_t reaped;
    do reaped = waitpid(pid_, &waitStatus, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    // waitpid gives 0 while the program runs, which leaves the status empty.
    if (reaped == pid_) status_ = ExitStatus::fromWait(waitStatus);
    return status_;
}

void PtyChild::kill() {
    // Once reaped, the process number may be given to another process, which the signal would then
    // hit.
    if (poll()) return;
    ::kill(pid_, SIGKILL);
    int waitStatus = 0;
    pid_t reaped;
    // This wait may block, since SIGKILL can be neither caught nor ignored.
    do reaped = waitpid(pid_, &waitStatus, 0);
    while (reaped < 0 && errno == EINTR);
    if (reaped == pid_) status_ = ExitStatus::fromWait(waitStatus);
}

}  // namespace e2e
