#pragma once
// The program's only path to the controller: bytes over the COM port in use.
// Every exchange is a blocking conversation built from these primitives, on the one
// ControllerLink the program builds at start and hands to every flow that talks to the
// controller.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "os/clock.h"
#include "os/port_discovery.h"
#include "os/serial_device.h"
#include "serial/trace.h"

constexpr uint16_t RECV_TIMEOUT = 257;  // outside 0..255, so never mistaken for a byte

class ControllerLink {
public:
    ControllerLink() = default;
    ~ControllerLink() { closeUart(); }
    ControllerLink(const ControllerLink&) = delete;
    ControllerLink& operator=(const ControllerLink&) = delete;

    int16_t portIndex = 0;  // 0..3 for COM1..COM4
    int16_t portCount = 0;  // COM ports present, counted from COM1 up
    Trace trace;

    // Takes table as the ports of this run and sets portCount from it.
    void installPortTable(const os::PortTable& table);
    // Installs os::discoverPorts(): the TORVAN_COM variables, or else the machine's devices.
    void installDiscoveredPorts();
    const os::PortTable& installedPortTable() const { return table_; }

    void setPort();   // choose the device of portIndex and renew the "COM%d" label
    void initUart();  // open (or reopen) it: 9600 8N1 raw, DTR on, RTS off
    void sendByte(uint16_t value);
    // The bytes of one frame back to back, handed to the device in one write where it
    // takes them; what the device does not take is dropped, as sendByte drops a byte.
    void sendBytes(const uint8_t* bytes, size_t count);
    uint16_t recvByte();  // a byte 0..255, or RECV_TIMEOUT after about 4 s
    void flushInput();    // discard what is waiting, without waiting for more
    void dropDtr();

    // The console shows the port label; the driver only says what it should read.
    void setPortLabelSink(std::function<void(const std::string&)> sink);

    // Empty while the link works; otherwise one line naming the device and the reason,
    // for the console to add under the exchange's own message.
    std::string linkProblem() const { return problem_; }

    // Restores the open device's own line settings and lets other programs have it.
    void closeUart();

    // The write(2) calls made to the devices so far, for the figures of how the line is fed.
    uint64_t deviceWrites() const { return device_.writeCalls(); }

private:
    std::string portName() const;
    std::string deviceName() const;
    bool openChosen();
    bool ensureOpen();
    void lost();

    os::PortTable table_;
    os::SerialDevice device_;
    int16_t chosenIndex_ = 0;
    std::string chosenDevice_;
    std::string
        openName_;  // "COM1 /dev/ttyS0" of the device open now; the choice may have moved on
    std::string problem_;
    std::function<void(const std::string&)> labelSink_;
    bool openAttempted_ = false;
    os::MonotonicClock::time_point lastOpenAttempt_;
};
