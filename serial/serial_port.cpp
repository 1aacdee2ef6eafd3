#include "serial/serial_port.h"

#include "os/clock.h"
#include "os/serial_device.h"
#include "os/wire.h"
#include "serial/exchange_reporter.h"
#include "serial/port_table.h"
#include "serial/stop_watch.h"
#include "serial/trace.h"

#include <cstdio>

int16_t portIndex = 0;
int16_t portCount = 0;

namespace {

constexpr int RECEIVE_TIMEOUT_MS = 4000;
// A reply later than this is noticeable: the operator is told the console is waiting.
constexpr int QUIET_REPLY_MS = 300;
// A working line takes a byte within about a millisecond.
constexpr int SEND_TIMEOUT_MS = 50;
// Reopening a missing device on every joystick poll would burn a core.
constexpr auto REOPEN_INTERVAL = std::chrono::milliseconds(250);

os::SerialDevice device;
int16_t chosenIndex = 0;
std::string chosenDevice;
std::string openName;  // "COM1 /dev/ttyS0" of the device open now; the choice may have moved on
std::string problem;
std::function<void(const std::string&)> labelSink;
std::function<void()> sendListener;
bool openAttempted = false;
os::MonotonicClock::time_point lastOpenAttempt;

std::string portName() { return "COM" + std::to_string(chosenIndex + 1); }
std::string deviceName() { return portName() + " " + chosenDevice; }

std::string hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

bool openChosen() {
    openAttempted = true;
    lastOpenAttempt = os::MonotonicClock::now();
    // Open already, the device only has its line set again: it is the same open.
    const bool alreadyOpen = device.isOpen() && device.path() == chosenDevice;
    if (chosenDevice.empty()) {
        problem = portName() + ": no serial device for this port";
    } else if (const Status opened = device.open(chosenDevice); !opened.ok()) {
        problem = deviceName() + ": " + opened.detail;
    } else {
        problem.clear();
        openName = deviceName();
        if (!alreadyOpen) {
            traceEvent("open " + openName + ": " + LINE_FRAMING + ", " +
                       (device.hasModemLines() ? "DTR on, RTS off" : "no modem lines") + ", " +
                       device.lowLatency());
        }
        return true;
    }
    traceEvent("open failed: " + problem);
    return false;
}

bool ensureOpen() {
    if (device.isOpen()) return true;
    if (openAttempted && os::MonotonicClock::now() - lastOpenAttempt < REOPEN_INTERVAL)
        return false;
    return openChosen();
}

void lost(const os::IoResult& vanished) {
    problem = openName + ": " + vanished.detail;
    traceEvent(problem);
    closeUart();
    openAttempted = false;  // the next exchange looks for it again at once
}

void dropped(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) traceEvent("TX " + hex(bytes[i]) + " dropped: " + problem);
}

void sendThrough(const uint8_t* bytes, size_t count) {
    if (!ensureOpen()) {
        dropped(bytes, count);
        return;
    }
    size_t written = 0;
    const os::IoResult result = device.write(bytes, count, written, SEND_TIMEOUT_MS);
    traceSent(bytes, written);
    switch (result.problem) {
    case os::IoProblem::None:
        problem.clear();
        break;
    case os::IoProblem::TimedOut:
        problem = openName + ": the device does not take what is sent";
        dropped(bytes + written, count - written);
        break;
    case os::IoProblem::Vanished:
        lost(result);
        dropped(bytes + written, count - written);
        break;
    }
}

}  // namespace

void setSendListener(std::function<void()> listener) { sendListener = std::move(listener); }

void setPortLabelSink(std::function<void(const std::string&)> sink) { labelSink = std::move(sink); }

void setPort() {
    chosenIndex = portIndex;
    const os::PortTable& table = installedPortTable();
    const bool known = portIndex >= 0 && portIndex < static_cast<int16_t>(table.devices.size());
    chosenDevice = known ? table.devices[portIndex] : std::string();
    if (labelSink) labelSink("COM" + std::to_string(portIndex + 1));
}

void initUart() {
    if (device.isOpen() && device.path() != chosenDevice) closeUart();
    openChosen();
}

void closeUart() {
    if (!device.isOpen()) return;
    traceEvent("close " + openName);
    device.close();
}

void sendByte(uint16_t value) {
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    sendBytes(&byte, 1);
}

void sendBytes(const uint8_t* bytes, size_t count) {
    sendThrough(bytes, count);
    if (sendListener) sendListener();
}

os::IoResult receiveByte(uint8_t& byte) {
    if (!device.isOpen()) {
        traceEvent("RX timeout at once: no device open");
        return {os::IoProblem::TimedOut, "no device open"};
    }
    const auto deadline = os::MonotonicClock::now() + std::chrono::milliseconds(RECEIVE_TIMEOUT_MS);
    const os::SerialDevice::Watch operatorWatch{stopWatchDescriptor(), takeStopWatchInput};
    os::IoResult result = device.readByte(byte, QUIET_REPLY_MS, &operatorWatch);
    if (result.problem == os::IoProblem::TimedOut) {
        // The notice costs the wait nothing: it ends at the same deadline.
        const ReplyWaitNotice notice;
        result = device.readByte(byte, os::msUntil(deadline), &operatorWatch);
    }
    switch (result.problem) {
    case os::IoProblem::None:
        traceReceived(byte);
        break;
    case os::IoProblem::TimedOut:
        traceEvent("RX timeout");
        break;
    case os::IoProblem::Vanished:
        lost(result);
        break;
    }
    return result;
}

uint16_t recvByte() {
    uint8_t byte = 0;
    return receiveByte(byte).ok() ? byte : RECV_TIMEOUT;
}

void flushInput() {
    if (!ensureOpen()) return;
    std::vector<uint8_t> discarded;
    const os::IoResult result = device.discardInput(discarded);
    for (uint8_t byte : discarded) traceEvent("RX " + hex(byte) + " discarded");
    if (result.problem == os::IoProblem::Vanished) lost(result);
}

void dropDtr() {
    if (!device.isOpen()) return;
    if (const os::IoResult set = device.setModemLines(false, false);
        set.problem == os::IoProblem::Vanished) {
        lost(set);
        return;
    }
    traceEvent(device.hasModemLines() ? "DTR off, RTS off" : "DTR off, RTS off (no modem lines)");
}

Status linkProblem() { return problem.empty() ? Status{} : failedWith(problem); }

uint64_t deviceWrites() { return device.writeCalls(); }
