#include "serial/trace_target.h"

#include "data/file_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isStandardError(const struct stat& st) {
    struct stat err {};
    return fstat(STDERR_FILENO, &err) == 0 && sameFile(st, err);
}

bool isNullDevice(const struct stat& st) {
    return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}

// "" when a trace may go to what st describes.
std::string refusal(const struct stat& st) {
    if (isStandardError(st)) return isatty(STDERR_FILENO) ? "standard error is a terminal" : "";
    if (S_ISREG(st.st_mode) || isNullDevice(st)) return "";
    return notAFile(st.st_mode).detail;
}

TraceTarget refused(std::string reason, int fd = -1) {
    if (fd >= 0) close(fd);
    return {-1, std::move(reason)};
}

}  // namespace

TraceTarget openTraceTarget(const std::string& path) {
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return refused(std::strerror(errno));
    if (exists) {
        if (std::string why = refusal(st); !why.empty()) return refused(why);
        // Standard error is taken as it is; opening its name anew fails for a socket.
        if (isStandardError(st)) {
            const int fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
            return fd >= 0 ? TraceTarget{fd, {}} : refused(std::strerror(errno));
        }
    }
    const int fd =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return refused(std::strerror(errno));
    // Checked again on what was opened: the name may have changed hands meanwhile.
    if (fstat(fd, &st) != 0) return refused(std::strerror(errno), fd);
    if (std::string why = refusal(st); !why.empty()) return refused(why, fd);
    return {fd, {}};
}
