#pragma once
// One open serial device: the careful open sequence, the line raw at LINE_FRAMING
// (os/wire.h), and byte I/O with bounded waits. It says why it failed in words an
// operator can act on.
//
// What open does to the device, in this order:
//  - refuses the terminal the console runs on (its controlling terminal, or its standard
//    input, output or error), before anything of it is changed;
//  - takes an advisory lock (flock) and the exclusive mode (TIOCEXCL). A device whose
//    lock or exclusive mode another program holds is refused as busy, root included,
//    and nothing of it is read or changed; the kernel's own open has already raised DTR
//    and RTS on a real port whose line has a speed, as it does for any program;
//  - saves the line settings and the DTR and RTS lines as it finds them;
//  - flushes both queues, so nothing from before the open is taken for a reply;
//  - on a USB-serial adapter, asks for low latency: the serial-info low-latency flag,
//    and the sysfs latency timer brought to 1 ms where the driver has one and the user
//    may write it. Devices without these knobs are left as they are;
//  - sets the line raw at LINE_FRAMING without flow control, reads it back to check the
//    device took it, and then sets DTR on and RTS off.
// close gives back what open changed, and only that: the low-latency knobs, the line
// settings, the modem lines (unless HUPCL is set, when the close itself drops them, as
// they were before the open), the exclusive mode, and the lock with the descriptor.
// A crash gives the line settings back, drops DTR and clears the exclusive mode from its
// signal handler (crash_release.h), from a record made at the open; an adapter stays at
// low latency until it is unplugged. The kernel closes the descriptor, which releases
// the lock. A signal that kills without any handler leaves the line raw and,
// on a pseudo-terminal whose other side stays open, exclusive: later opens are then
// refused as busy.

#include "os/low_latency.h"
#include "os/result.h"

#include <termios.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace os {

// The detail of an open refused because another program holds the device.
constexpr const char* DEVICE_BUSY = "busy (another program holds it)";

enum class IoProblem : uint8_t {
    None,
    TimedOut,
    Vanished,  // unplugged or hung up; the device must be closed and opened again
};
// A vanished device's detail says how it went, e.g. "device vanished (hung up)".
using IoResult = Result<IoProblem>;

class SerialDevice {
public:
    // root is prepended to the sysfs paths it reads ("" for the running system).
    explicit SerialDevice(std::string root = "");
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens path exclusively and sets it raw at LINE_FRAMING, DTR on, RTS off. When path is
    // already open here, only the line settings are applied again. On failure the device
    // stays closed and the detail says why, e.g. "busy (another program holds it)".
    Status open(const std::string& path);
    // Gives the device its own settings back and lets other programs have it.
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // False for devices without modem lines, such as pseudo-terminals.
    bool hasModemLines() const { return hasModemLines_; }
    // What became of the low-latency request of the last open, e.g. "low latency on
    // (latency timer 16 -> 1 ms)" or "no low-latency setting".
    std::string lowLatency() const { return lowLatency_.summary(); }

    // Another descriptor readByte watches while it waits: when that has input, onInput
    // takes it and the wait goes on; onInput returns false to have it watched no more.
    struct Watch {
        int descriptor;
        std::function<bool()> onInput;
    };
    IoResult readByte(uint8_t& byte, int timeoutMs, const Watch* watch = nullptr);
    // Hands the bytes to the device in order, in one write(2) where it takes them all, so
    // a USB adapter can carry them in one transfer. It times out when the device takes
    // nothing for timeoutMs; written says how many went out, whatever the result.
    IoResult write(const uint8_t* bytes, size_t count, size_t& written, int timeoutMs);
    IoResult writeByte(uint8_t byte, int timeoutMs);
    // Whether what was written has left the driver within timeoutMs, and the last byte the
    // line: before the close gives the device its own settings back, which may change the
    // speed under a byte still going out. An adapter's own buffer is not seen.
    bool waitUntilSent(int timeoutMs);
    // The write(2) calls made so far, over every open: the figure of how the line is fed.
    uint64_t writeCalls() const { return writeCalls_; }
    // Takes what has already arrived without waiting for more.
    IoResult discardInput(std::vector<uint8_t>& discarded);
    IoResult setModemLines(bool dtr, bool rts);

private:
    Status fail(const std::string& reason);
    Status takeForOurselves();
    Status applyLineSettings();
    void restoreLines(int lines);
    IoResult vanished(int error);

    int fd_ = -1;
    std::string path_;
    std::string sysRoot_;
    termios original_{};
    bool settingsSaved_ = false;     // only what was saved is given back
    std::optional<int> linesFound_;  // DTR and RTS; none on a pseudo-terminal
    LowLatency lowLatency_;
    std::unique_ptr<LatencyKnobs> latencyKnobs_;  // of the device opened
    bool exclusive_ = false;
    bool hasModemLines_ = false;
    uint64_t writeCalls_ = 0;
    int crashRecord_ = -1;  // what a crash gives back of this device
};

}  // namespace os
