#include "serial/serial_port.h"

#include "data/message_width.h"
#include "os/wire.h"
#include "serial/exchange_reporter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int RECEIVE_TIMEOUT_MS = 4000;
// A reply later than this is noticeable: the operator is told the console is waiting.
constexpr int QUIET_REPLY_MS = 300;
// A working line takes a byte within about a millisecond.
constexpr int SEND_TIMEOUT_MS = 50;
// Reopening a missing device on every joystick poll would burn a core.
constexpr auto REOPEN_INTERVAL = std::chrono::milliseconds(250);
// Less of a path than this says nothing of the device: the path is then shown whole.
constexpr std::size_t LEAST_PATH_SHOWN = 9;
const std::string CUT = "...";

// `head` and the device's path on one line of a message box: a path too long for the room
// left loses its start, where /dev/serial/by-id/ says nothing of the adapter.
std::string lineWithDevice(const std::string& head, const std::string& path) {
    const std::size_t room =
        MESSAGE_LINE_WIDTH > head.size() ? MESSAGE_LINE_WIDTH - head.size() : 0;
    if (path.size() <= room || room < CUT.size() + LEAST_PATH_SHOWN) return head + path;
    std::size_t from = path.size() - (room - CUT.size());
    // Never into the middle of a UTF-8 character.
    while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
    return head + CUT + path.substr(from);
}

}  // namespace

ControllerLink::ControllerLink() : stopWatch([this] { sendByte(DEV_STOP); }) {}

std::string ControllerLink::portName() const { return "COM" + std::to_string(chosenIndex_ + 1); }
std::string ControllerLink::deviceName() const { return portName() + " " + chosenDevice_; }

bool ControllerLink::openChosen() {
    openAttempted_ = true;
    lastOpenAttempt_ = os::MonotonicClock::now();
    // Open already, the device only has its line set again: it is the same open.
    const bool alreadyOpen = device_.isOpen() && device_.path() == chosenDevice_;
    if (chosenDevice_.empty()) {
        problem_ = portName() + ": no serial device for this port";
    } else if (const Status opened = device_.open(chosenDevice_); !opened.ok()) {
        problem_ = deviceName() + ": " + opened.detail;
    } else {
        problem_.clear();
        openName_ = deviceName();
        openPort_ = portName();
        if (!alreadyOpen) {
            trace.event("open " + openName_ + ": " + LINE_FRAMING + ", " +
                        (device_.hasModemLines() ? "DTR on, RTS off" : "no modem lines") + ", " +
                        device_.lowLatency());
        }
        return true;
    }
    trace.event("open failed: " + problem_);
    return false;
}

bool ControllerLink::ensureOpen() {
    if (device_.isOpen()) return true;
    // Within 250 ms of a failed attempt the caller gets false at once, and problem_ still holds
    // that attempt's reason. openAttempted_ guards the first call, when lastOpenAttempt_ holds no
    // real time yet.
    if (openAttempted_ && os::MonotonicClock::now() - lastOpenAttempt_ < REOPEN_INTERVAL)
        return false;
    return openChosen();
}

void ControllerLink::lost(const os::IoResult& vanished) {
    // The text is built from openName_, since the chosen port may already be another one. It
    // outlives closeUart(), so linkProblem() can still give the reason.
    problem_ = openName_ + ": " + vanished.detail;
    trace.event(problem_);
    closeUart();
    openAttempted_ = false;  // the next exchange looks for it again at once
}

void ControllerLink::setSendListener(std::function<void()> listener) {
    sendListener_ = std::move(listener);
}

void ControllerLink::setPortLabelSink(std::function<void(const std::string&)> sink) {
    labelSink_ = std::move(sink);
}

void ControllerLink::setPort() {
    chosenIndex_ = portIndex;
    // An index outside the table leaves the device name empty, which openChosen() turns into a "no
    // serial device" problem instead of an open.
    const bool known = portIndex >= 0 && portIndex < static_cast<int16_t>(table_.devices.size());
    chosenDevice_ = known ? table_.devices[portIndex] : std::string();
    if (labelSink_) labelSink_("COM" + std::to_string(portIndex + 1));
}

void ControllerLink::initUart() {
    // Only a different device is closed first. If the same one is open, it stays open and
    // openChosen() merely sets its line again.
    if (device_.isOpen() && device_.path() != chosenDevice_) closeUart();
    openChosen();
}

void ControllerLink::closeUart() {
    if (!device_.isOpen()) return;
    trace.event("close " + openName_);
    device_.close();
}

void ControllerLink::sendByte(uint16_t value) {
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    sendBytes(&byte, 1);
}

void ControllerLink::sendThrough(const uint8_t* bytes, size_t count) {
    lastFrame_ = namer_.classify(bytes, count);
    repliesToFrame_ = 0;
    silence_.clear();
    if (!ensureOpen()) {
        trace.sent(lastFrame_, bytes, count, 0, problem_);
        return;
    }
    size_t written = 0;
    const os::IoResult result = device_.write(bytes, count, written, SEND_TIMEOUT_MS);
    switch (result.problem) {
    case os::IoProblem::None:
        problem_.clear();
        break;
    case os::IoProblem::TimedOut:
        problem_ = openName_ + ": the device does not take what is sent";
        break;
    case os::IoProblem::Vanished:
        problem_ = openName_ + ": " + result.detail;
        break;
    }
    trace.sent(lastFrame_, bytes, count, written, problem_);
    if (result.problem == os::IoProblem::Vanished) lost(result);
}

// The last block's reply is followed by the checksum; nothing else answers twice.
bool ControllerLink::checksumAwaited() const {
    return repliesToFrame_ == 1 && checksumFollows(lastFrame_);
}

std::string ControllerLink::awaitedNow() const {
    if (checksumAwaited()) return "the checksum";
    if (repliesToFrame_ == 0) return awaitedReply(lastFrame_);
    return "a further reply to " + awaitedReply(lastFrame_);
}

void ControllerLink::sendBytes(const uint8_t* bytes, size_t count) {
    sendThrough(bytes, count);
    if (sendListener_) sendListener_();
}

os::IoResult ControllerLink::receiveByte(uint8_t& byte) {
    if (!device_.isOpen()) {
        trace.event("RX timeout at once: no device open");
        return {os::IoProblem::TimedOut, "no device open"};
    }
    const auto deadline = os::MonotonicClock::now() + std::chrono::milliseconds(RECEIVE_TIMEOUT_MS);
    const os::SerialDevice::Watch operatorWatch{stopWatch.descriptor(),
                                                [this] { return stopWatch.takeInput(); }};
    os::IoResult result = device_.readByte(byte, QUIET_REPLY_MS, &operatorWatch);
    if (result.problem == os::IoProblem::TimedOut) {
        // The notice costs the wait nothing: it ends at the same deadline.
        const ReplyWaitNotice notice;
        result = device_.readByte(byte, os::msUntil(deadline), &operatorWatch);
    }
    switch (result.problem) {
    case os::IoProblem::None:
        silence_.clear();
        trace.received(byte, checksumAwaited());
        ++repliesToFrame_;
        break;
    case os::IoProblem::TimedOut:
        trace.timedOut(checksumAwaited());
        silence_ = lineWithDevice("no reply to " + awaitedNow() + " in " +
                                      std::to_string(RECEIVE_TIMEOUT_MS / 1000) + " s on " +
                                      openPort_ + " = ",
                                  device_.path());
        break;
    case os::IoProblem::Vanished:
        lost(result);
        break;
    }
    return result;
}

uint16_t ControllerLink::recvByte() {
    uint8_t byte = 0;
    return receiveByte(byte).ok() ? byte : RECV_TIMEOUT;
}

void ControllerLink::flushInput() {
    // This may open the port, so an exchange that starts with a flush has already tried to reach a
    // missing device before its first byte.
    if (!ensureOpen()) return;
    std::vector<uint8_t> discarded;
    const os::IoResult result = device_.discardInput(discarded);
    // Traced before the result is looked at, so bytes read before the device vanished are logged
    // ahead of its loss.
    trace.discarded(discarded);
    if (result.problem == os::IoProblem::Vanished) lost(result);
}

bool ControllerLink::waitUntilSent() {
    if (!problem_.empty()) return false;
    if (device_.waitUntilSent(SEND_TIMEOUT_MS)) return true;
    problem_ = openName_ + ": the device does not send what it was given";
    trace.event(problem_);
    return false;
}

void ControllerLink::dropDtr() {
    if (!device_.isOpen()) return;
    if (const os::IoResult set = device_.setModemLines(false, false);
        set.problem == os::IoProblem::Vanished) {
        lost(set);
        return;
    }
    trace.event(device_.hasModemLines() ? "DTR off, RTS off" : "DTR off, RTS off (no modem lines)");
}

Status ControllerLink::linkProblem() const {
    return problem_.empty() ? Status{} : failedWith(problem_);
}

// A problem of the link is the better cause, e.g. bytes the device did not take.
Status ControllerLink::exchangeProblem() const {
    if (!problem_.empty()) return failedWith(problem_);
    return silence_.empty() ? Status{} : failedWith(silence_);
}
