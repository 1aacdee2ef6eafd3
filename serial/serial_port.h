#pragma once
// The program's only path to the controller: bytes over the COM port in use.
// Every exchange is a blocking conversation built from these primitives, on the one
// ControllerLink the program builds at start and hands to every flow that talks to the
// controller.

#include "os/clock.h"
#include "os/port_discovery.h"
#include "os/result.h"
#include "os/serial_device.h"
#include "os/wire_frames.h"
#include "serial/stop_watch.h"
#include "serial/trace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

constexpr uint16_t RECV_TIMEOUT = 257;  // outside 0..255, so never mistaken for a byte

class ControllerLink {
public:
    ControllerLink();
    ~ControllerLink() { closeUart(); }
    ControllerLink(const ControllerLink&) = delete;
    ControllerLink& operator=(const ControllerLink&) = delete;

    int16_t portIndex = 0;  // 0..3 for COM1..COM4
    int16_t portCount = 0;  // COM ports present, counted from COM1 up
    Trace trace;
    // The operator's Stop during the waits of every exchange on this link.
    StopWatch stopWatch;

    // Takes table as the ports of this run and sets portCount from it.
    void installPortTable(const os::PortTable& table);
    // Installs os::discoverPorts(): the TORVAN_COM variables, or else the machine's devices.
    void installDiscoveredPorts();
    const os::PortTable& installedPortTable() const { return table_; }

    void setPort();                // choose the device of portIndex and renew the "COM%d" label
    std::string portName() const;  // "COM1" of the port chosen
    // The device of the port chosen; empty when the port has none.
    const std::string& chosenDevice() const { return chosenDevice_; }
    void initUart();  // open (or reopen) it: raw at LINE_FRAMING, DTR on, RTS off
    void sendByte(uint16_t value);
    // The bytes of one frame back to back, handed to the device in one write where it
    // takes them; what the device does not take is dropped, as sendByte drops a byte.
    void sendBytes(const uint8_t* bytes, size_t count);
    // The byte that came, or why none did: silence for about 4 s, no device, or one that
    // vanished.
    os::IoResult receiveByte(uint8_t& byte);
    uint16_t recvByte();  // receiveByte's byte 0..255, or RECV_TIMEOUT for any failure
    void flushInput();    // discard what is waiting, without waiting for more
    // For a command that has no reply to wait for: whether it has gone out on the line
    // before the device is let go. Sets the link's problem when it has not.
    bool waitUntilSent();
    void dropDtr();

    // Told after every send, taken by the device or not: a command has gone to the controller.
    void setSendListener(std::function<void()> listener);

    // The console shows the port label; the driver only says what it should read.
    void setPortLabelSink(std::function<void(const std::string&)> sink);

    // Ok while the link works; otherwise the detail is one line naming the device and the
    // reason, for the console to add under the exchange's own message.
    Status linkProblem() const;
    // The line to add under a communication error: the link's problem, or else, when the
    // last reply awaited did not come, what it was awaited for and where ("no reply to the
    // settings after 4 s on COM1 = /dev/ttyUSB0"). Ok when there is neither.
    Status exchangeProblem() const;

    // Restores the open device's own line settings and lets other programs have it.
    void closeUart();

    // The write(2) calls made to the devices so far, for the figures of how the line is fed.
    uint64_t deviceWrites() const { return device_.writeCalls(); }

private:
    std::string deviceName() const;
    bool openChosen();
    bool ensureOpen();
    void lost(const os::IoResult& vanished);
    void sendThrough(const uint8_t* bytes, size_t count);
    bool checksumAwaited() const;
    std::string awaitedNow() const;

    os::PortTable table_;
    os::SerialDevice device_;
    int16_t chosenIndex_ = 0;
    std::string chosenDevice_;
    std::string
        openName_;  // "COM1 /dev/ttyS0" of the device open now; the choice may have moved on
    std::string openPort_;  // "COM1" of the device open now
    std::string problem_;
    std::string silence_;  // the reply that did not come, until the next send
    std::function<void(const std::string&)> labelSink_;
    std::function<void()> sendListener_;
    WireFrameNamer namer_;
    WireFrame lastFrame_;  // the frame the replies now received answer
    int repliesToFrame_ = 0;
    bool openAttempted_ = false;
    os::MonotonicClock::time_point lastOpenAttempt_;
};
