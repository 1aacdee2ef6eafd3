#pragma once
// One open serial device: the careful open sequence, raw 9600 8N1, and byte I/O with
// bounded waits. It says why it failed in words an operator can act on.

#include <termios.h>
#include <cstdint>
#include <string>
#include <vector>

namespace os {

enum class IoResult {
    Done,
    TimedOut,
    Vanished,  // unplugged or hung up; the device must be closed and opened again
};

class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens path exclusively and sets it to raw 9600 8N1, DTR on, RTS off. When path is
    // already open here, only the line settings are applied again. On failure the device
    // stays closed and failure() says why.
    bool open(const std::string& path);
    // Gives the device its own settings back and lets other programs have it.
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // Why the last open failed or the device vanished, e.g. "busy (another program holds it)".
    const std::string& failure() const { return failure_; }
    // False for devices without modem lines, such as pseudo-terminals.
    bool hasModemLines() const { return hasModemLines_; }

    IoResult readByte(uint8_t& byte, int timeoutMs);
    IoResult writeByte(uint8_t byte, int timeoutMs);
    // Takes what has already arrived without waiting for more.
    IoResult discardInput(std::vector<uint8_t>& discarded);
    IoResult setModemLines(bool dtr, bool rts);

private:
    bool fail(const std::string& reason);
    bool applyLineSettings();
    IoResult vanished(int error);

    int fd_ = -1;
    std::string path_;
    std::string failure_;
    termios original_{};
    bool exclusive_ = false;
    bool hasModemLines_ = false;
};

}  // namespace os
