#include "os/low_latency.h"

#include "os/real_path.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

constexpr int LOW_TIMER_MS = 1;
constexpr int LOW_LATENCY_FLAG = int(ASYNC_LOW_LATENCY);  // the flags are an int in the ioctl

std::optional<int> readNumber(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 0 || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Without O_CREAT a knob the driver does not have is never made; O_TRUNC is nothing to
// sysfs, which takes each write whole.
bool writeNumber(const std::string& file, int value) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const std::string text = std::to_string(value) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && written;
}

// "/dev/serial/by-id/usb-FTDI_..." -> "ttyUSB0".
std::string ttyName(const std::string& path) {
    std::string name = realPath(path);
    if (name.empty()) name = path;
    return name.substr(name.find_last_of('/') + 1);
}

std::string ttyDevice(const std::string& path, const std::string& root) {
    return root + "/sys/class/tty/" + ttyName(path) + "/device";
}

// Only the USB-serial drivers hold received bytes back; an on-board UART keeps its flags.
bool onUsbSerial(const std::string& path, const std::string& root) {
    const std::string name = realPath(ttyDevice(path, root) + "/subsystem");
    return name.substr(name.find_last_of('/') + 1) == "usb-serial";
}

std::string latencyTimerPath(const std::string& path, const std::string& root) {
    return ttyDevice(path, root) + "/latency_timer";
}

class DeviceKnobs : public LatencyKnobs {
public:
    DeviceKnobs(int fd, bool usbSerial, std::string timerFile)
        : fd_(fd), usbSerial_(usbSerial), timerFile_(std::move(timerFile)) {}

    std::optional<int> serialFlags() override {
        if (!usbSerial_ || ioctl(fd_, TIOCGSERIAL, &info_) != 0) return std::nullopt;
        return info_.flags;
    }
    // The rest of the record goes back as it was read, so only the flag changes.
    bool setSerialFlags(int flags) override {
        serial_struct changed = info_;
        changed.flags = flags;
        return ioctl(fd_, TIOCSSERIAL, &changed) == 0;
    }
    std::optional<int> latencyTimerMs() override { return readNumber(timerFile_); }
    bool setLatencyTimerMs(int ms) override { return writeNumber(timerFile_, ms); }

private:
    int fd_;
    bool usbSerial_;
    std::string timerFile_;
    serial_struct info_{};
};

}  // namespace

std::unique_ptr<LatencyKnobs> deviceLatencyKnobs(int fd, const std::string& path,
                                                 const std::string& root) {
    return std::make_unique<DeviceKnobs>(fd, onUsbSerial(path, root), latencyTimerPath(path, root));
}

std::optional<int> readLatencyTimerMs(const std::string& path, const std::string& root) {
    return readNumber(latencyTimerPath(path, root));
}

void LowLatency::request(LatencyKnobs& knobs) {
    *this = {};
    // The flag first: on FTDI adapters it brings the timer to 1 ms for any user, while
    // the sysfs file is writable only by root.
    if (const std::optional<int> flags = knobs.serialFlags()) {
        offered_ = true;
        if (*flags & LOW_LATENCY_FLAG) {
            already_ = true;
        } else if (knobs.setSerialFlags(*flags | LOW_LATENCY_FLAG)) {
            flagsBefore_ = *flags;
        }
    }
    if (const std::optional<int> timer = knobs.latencyTimerMs()) {
        offered_ = true;
        if (*timer <= LOW_TIMER_MS) {
            already_ = already_ || !flagsBefore_;
        } else if (knobs.setLatencyTimerMs(LOW_TIMER_MS)) {
            timerBefore_ = *timer;
        }
    }
}

void LowLatency::restore(LatencyKnobs& knobs) {
    if (timerBefore_) knobs.setLatencyTimerMs(*timerBefore_);
    if (flagsBefore_) {
        // Whatever the driver changed in the meantime stays; only the flag goes back.
        const std::optional<int> now = knobs.serialFlags();
        knobs.setSerialFlags((now.value_or(*flagsBefore_) & ~LOW_LATENCY_FLAG) |
                             (*flagsBefore_ & LOW_LATENCY_FLAG));
    }
    *this = {};
}

std::string LowLatency::summary() const {
    if (!offered_) return "no low-latency setting";
    std::string taken;
    if (flagsBefore_) taken = "serial flag";
    if (timerBefore_) {
        if (!taken.empty()) taken += "; ";
        taken += "latency timer " + std::to_string(*timerBefore_) + " -> " +
                 std::to_string(LOW_TIMER_MS) + " ms";
    }
    if (!taken.empty()) return "low latency on (" + taken + ")";
    return already_ ? "low latency already on" : "low latency refused";
}

}  // namespace os
