#include "os/crash_release.h"

#include "os/signal_sets.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace os {

namespace {

// The console holds one port at a time; tests of this layer hold a few.
constexpr std::size_t DEVICE_RECORDS = 4;

struct DeviceRecord {
    int fd = -1;
    termios found{};
    bool dropDtr = false;
    bool exclusive = false;
    bool taken = false;  // by the program; the handler reads only `complete`
    volatile sig_atomic_t complete = 0;
};

struct TerminalRecord {
    int settingsFd = -1;
    int outputFd = -1;
    termios found{};
    volatile sig_atomic_t complete = 0;
    volatile sig_atomic_t altModeAsked = 0;  // ESC before Alt, of an xterm
};

struct PathRecord {
    char path[108] = {};  // as a Unix socket's address holds it
    volatile sig_atomic_t complete = 0;
};

std::array<DeviceRecord, DEVICE_RECORDS> devices;
TerminalRecord terminal;
PathRecord socketPath;

// Attributes off, mouse reports off, cursor keys and keypad normal, cursor shown,
// the main screen back.
constexpr char SCREEN_BACK[] =
    "\033[0m\033[?1006;1015;1002;1000l\033[?1l\033>\033[?25h\033[?1049l\r\n";
constexpr char ALT_MODE_BACK[] = "\033[?1036r";  // restores the setting saved before

void giveBackDevice(const DeviceRecord& device) {
    tcsetattr(device.fd, TCSANOW, &device.found);
    // Setting the line can raise the modem lines again, so DTR goes after it.
    if (device.dropDtr) {
        const int dtr = TIOCM_DTR;
        ioctl(device.fd, TIOCMBIC, &dtr);
    }
    if (device.exclusive) ioctl(device.fd, TIOCNXCL);
}

void giveBack(int signal) {
    for (const DeviceRecord& device : devices)
        if (device.complete) giveBackDevice(device);
    if (terminal.complete) {
        if (terminal.altModeAsked)
            (void)!write(terminal.outputFd, ALT_MODE_BACK, sizeof ALT_MODE_BACK - 1);
        (void)!write(terminal.outputFd, SCREEN_BACK, sizeof SCREEN_BACK - 1);
        tcsetattr(terminal.settingsFd, TCSANOW, &terminal.found);
    }
    if (socketPath.complete) unlink(socketPath.path);
    // The handler was reset on entry: the signal, raised again or met again when the
    // faulting instruction runs once more, now ends the program.
    raise(signal);
}

}  // namespace

void catchCrashSignals() {
    struct sigaction action {};
    action.sa_handler = giveBack;
    sigfillset(&action.sa_mask);  // nothing else runs while the device is given back
    action.sa_flags = SA_RESETHAND;
    for (const int signal : CRASH_SIGNALS) sigaction(signal, &action, nullptr);
}

int keepDeviceForCrash(int fd, const termios& found, bool dropDtr, bool exclusive) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        DeviceRecord& device = devices[i];
        if (device.taken) continue;
        device.taken = true;
        device.fd = fd;
        device.found = found;
        device.dropDtr = dropDtr;
        device.exclusive = exclusive;
        std::atomic_signal_fence(std::memory_order_release);
        device.complete = 1;
        return static_cast<int>(i);
    }
    return -1;
}

void forgetDeviceForCrash(int record) {
    if (record < 0 || static_cast<std::size_t>(record) >= devices.size()) return;
    devices[record].complete = 0;
    std::atomic_signal_fence(std::memory_order_release);
    devices[record].taken = false;
}

void keepTerminalForCrash(int settingsFd, int outputFd, const termios& found) {
    terminal.complete = 0;
    std::atomic_signal_fence(std::memory_order_release);
    terminal.settingsFd = settingsFd;
    terminal.outputFd = outputFd;
    terminal.found = found;
    std::atomic_signal_fence(std::memory_order_release);
    terminal.complete = 1;
}

void forgetTerminalForCrash() { terminal.complete = 0; }

void giveBackAltModeOnCrash(bool asked) { terminal.altModeAsked = asked ? 1 : 0; }

void keepPathForCrash(const char* path) {
    socketPath.complete = 0;
    std::atomic_signal_fence(std::memory_order_release);
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof socketPath.path) return;
    std::memcpy(socketPath.path, path, length + 1);
    std::atomic_signal_fence(std::memory_order_release);
    socketPath.complete = 1;
}

void forgetPathForCrash() { socketPath.complete = 0; }

}  // namespace os
