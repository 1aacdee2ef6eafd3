#include "os/serial_device.h"

#include "os/clock.h"
#include "os/crash_release.h"
#include "os/low_latency.h"
#include "os/wire.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace os {
namespace {

std::string userName() {
    passwd entry{};
    passwd* found = nullptr;
    char names[1024];
    if (getpwuid_r(geteuid(), &entry, names, sizeof names, &found) == 0 && found)
        return found->pw_name;
    return "$USER";
}

// Names the group the operator must join, as the device's own group says it, and how.
std::string permissionReason(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        group entry{};
        group* found = nullptr;
        char names[1024];
        if (getgrgid_r(st.st_gid, &entry, names, sizeof names, &found) == 0 && found &&
            st.st_gid != 0) {
            const std::string name = found->gr_name;
            return "permission denied (not in the " + name + " group: sudo adduser " + userName() +
                   " " + name + ", then log in again)";
        }
    }
    return "permission denied";
}

std::string openReason(int error, const std::string& path) {
    switch (error) {
    case EACCES:
    case EPERM:
        return permissionReason(path);
    case EBUSY:
    case EWOULDBLOCK:
        return DEVICE_BUSY;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "no such device";
    case ENOTTY:
    case EISDIR:
        return "not a serial device";
    default:
        return std::strerror(error);
    }
}

bool noSuchLine(int error) { return error == ENOTTY || error == EINVAL; }

termios rawLine(const termios& from) {
    termios t = from;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= LINE_CHARACTER_SIZE | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, LINE_SPEED);
    cfsetospeed(&t, LINE_SPEED);
    return t;
}

// Linux keeps an old rate or frame it cannot do without saying so; compare what matters.
bool sameLine(const termios& a, const termios& b) {
    const tcflag_t frame = CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD;
    return (a.c_cflag & frame) == (b.c_cflag & frame) && a.c_iflag == b.c_iflag &&
           a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME] && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

// The terminal the console itself runs on: as the line it would carry the traffic onto the
// screen and take the operator's keys for replies.
bool consolesOwnTerminal(int fd) {
    const pid_t session = tcgetsid(fd);
    if (session >= 0 && session == getsid(0)) return true;
    struct stat line {};
    if (fstat(fd, &line) != 0) return false;
    for (const int own : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat st {};
        if (fstat(own, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == line.st_rdev) return true;
    }
    return false;
}

bool hungUp(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

}  // namespace

SerialDevice::SerialDevice(std::string root) : sysRoot_(std::move(root)) {}

SerialDevice::~SerialDevice() { close(); }

Status SerialDevice::fail(const std::string& reason) {
    close();
    return failedWith(reason);
}

Status SerialDevice::open(const std::string& path) {
    if (isOpen() && path == path_) return applyLineSettings();
    close();
    path_ = path;

    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fail(openReason(errno, path));
    if (!isatty(fd_)) return fail("not a serial device");
    if (consolesOwnTerminal(fd_)) return fail("the console's own terminal, not a serial device");
    if (Status taken = takeForOurselves(); !taken.ok()) return taken;
    if (tcgetattr(fd_, &original_) != 0) return fail(openReason(errno, path));
    settingsSaved_ = true;
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) == 0) linesFound_ = lines & (TIOCM_DTR | TIOCM_RTS);
    tcflush(fd_, TCIOFLUSH);
    // Kept for the close, which must give back the knobs of this device even when its
    // name has come to point at another one meanwhile.
    latencyKnobs_ = deviceLatencyKnobs(fd_, path_, sysRoot_);
    lowLatency_.request(*latencyKnobs_);
    if (Status applied = applyLineSettings(); !applied.ok()) return applied;
    crashRecord_ = keepDeviceForCrash(fd_, original_, hasModemLines_, exclusive_);
    return {};
}

// Until both the lock and the exclusive mode are ours, nothing of the device is changed.
Status SerialDevice::takeForOurselves() {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return fail(openReason(EBUSY, path_));
    // The kernel lets root open a device another program holds exclusively; we do not.
    int held = 0;
    if (ioctl(fd_, TIOCGEXCL, &held) == 0 && held) return fail(openReason(EBUSY, path_));
    if (ioctl(fd_, TIOCEXCL) == 0) {
        exclusive_ = true;
    } else if (!noSuchLine(errno)) {
        return fail(std::strerror(errno));
    }
    return {};
}

Status SerialDevice::applyLineSettings() {
    const termios wanted = rawLine(original_);
    termios now{};
    if (tcsetattr(fd_, TCSANOW, &wanted) != 0 || tcgetattr(fd_, &now) != 0) {
        return fail(std::string("cannot set the line: ") + std::strerror(errno));
    }
    if (!sameLine(wanted, now))
        return fail(std::string("the device does not take ") + LINE_FRAMING);
    // Applying line settings can reset the modem lines, so they come last.
    hasModemLines_ = true;
    if (const IoResult set = setModemLines(true, false); set.problem == IoProblem::Vanished)
        return fail(set.detail);
    return {};
}

void SerialDevice::close() {
    if (fd_ < 0) return;
    forgetDeviceForCrash(crashRecord_);
    crashRecord_ = -1;
    if (latencyKnobs_) lowLatency_.restore(*latencyKnobs_);
    if (settingsSaved_) {
        // TCSANOW: waiting for the output to drain could hang on a device nobody reads.
        tcsetattr(fd_, TCSANOW, &original_);
        // With HUPCL the last close drops the lines, as they were before the open; raising
        // them first would only pulse them.
        if (linesFound_ && !(original_.c_cflag & HUPCL)) restoreLines(*linesFound_);
    }
    if (exclusive_) ioctl(fd_, TIOCNXCL);  // the mode would outlive us while others hold the device
    ::close(fd_);
    fd_ = -1;
    exclusive_ = false;
    hasModemLines_ = false;
    settingsSaved_ = false;
    linesFound_.reset();
    latencyKnobs_.reset();
}

void SerialDevice::restoreLines(int lines) {
    const int up = lines & (TIOCM_DTR | TIOCM_RTS);
    const int down = ~lines & (TIOCM_DTR | TIOCM_RTS);
    if (up) ioctl(fd_, TIOCMBIS, &up);
    if (down) ioctl(fd_, TIOCMBIC, &down);
}

IoResult SerialDevice::vanished(int error) {
    const std::string how = error ? std::strerror(error) : "hung up";
    return {IoProblem::Vanished, "device vanished (" + how + ")"};
}

IoResult SerialDevice::readByte(uint8_t& byte, int timeoutMs, const Watch* watch) {
    if (fd_ < 0) return vanished(EBADF);
    const auto deadline = MonotonicClock::now() + std::chrono::milliseconds(timeoutMs);
    bool watching = watch && watch->descriptor >= 0;
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {watching ? watch->descriptor : -1, POLLIN, 0}};
        const int ready = poll(p, watching ? 2 : 1, msUntil(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return vanished(errno);
        }
        if (ready == 0) {
            if (msUntil(deadline) == 0) return {IoProblem::TimedOut, {}};
            continue;
        }
        if (watching && p[1].revents) watching = watch->onInput();
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(fd_, &byte, 1);
            if (n == 1) return {};
            if (n < 0 && errno != EAGAIN && errno != EINTR) return vanished(errno);
        }
        // With VMIN 0 an empty read returns 0, so only poll can tell a hang-up.
        if (hungUp(p[0].revents)) return vanished(0);
    }
}

IoResult SerialDevice::write(const uint8_t* bytes, size_t count, size_t& written, int timeoutMs) {
    written = 0;
    if (fd_ < 0) return vanished(EBADF);
    auto deadline = MonotonicClock::now() + std::chrono::milliseconds(timeoutMs);
    while (written < count) {
        ++writeCalls_;
        const ssize_t n = ::write(fd_, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            // A device that takes part of it is working; only one that takes nothing fails.
            deadline = MonotonicClock::now() + std::chrono::milliseconds(timeoutMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return vanished(errno);
        pollfd p{fd_, POLLOUT, 0};
        const int ready = poll(&p, 1, msUntil(deadline));
        if (ready < 0 && errno != EINTR) return vanished(errno);
        if (ready > 0 && hungUp(p.revents)) return vanished(0);
        if (ready == 0 && msUntil(deadline) == 0) return {IoProblem::TimedOut, {}};
    }
    return {};
}

IoResult SerialDevice::writeByte(uint8_t byte, int timeoutMs) {
    size_t written = 0;
    return write(&byte, 1, written, timeoutMs);
}

bool SerialDevice::waitUntilSent(int timeoutMs) {
    if (fd_ < 0) return false;
    const auto deadline = MonotonicClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued == 0) break;
        if (MonotonicClock::now() >= deadline) return false;
        delayMs(1);
    }
    // The byte in the transmitter and the one waiting for it.
    delayMs(int(2 * LINE_BYTE_NANOSECONDS / 1'000'000) + 1);
    return true;
}

IoResult SerialDevice::discardInput(std::vector<uint8_t>& discarded) {
    if (fd_ < 0) return vanished(EBADF);
    // A bound, so a device that streams without end cannot hold the caller.
    constexpr size_t limit = 65536;
    uint8_t chunk[256];
    while (discarded.size() < limit) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            discarded.insert(discarded.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return vanished(errno);
        break;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && hungUp(p.revents)) return vanished(0);
    return {};
}

IoResult SerialDevice::setModemLines(bool dtr, bool rts) {
    if (fd_ < 0) return vanished(EBADF);
    if (!hasModemLines_) return {};
    const int dtrBit = TIOCM_DTR;
    const int rtsBit = TIOCM_RTS;
    if (ioctl(fd_, dtr ? TIOCMBIS : TIOCMBIC, &dtrBit) != 0 ||
        ioctl(fd_, rts ? TIOCMBIS : TIOCMBIC, &rtsBit) != 0) {
        if (noSuchLine(errno)) {
            hasModemLines_ = false;
            return {};
        }
        return vanished(errno);
    }
    return {};
}

}  // namespace os
