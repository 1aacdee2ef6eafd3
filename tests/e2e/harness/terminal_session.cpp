/*
 * Drives a program on a pseudo-terminal and keeps a virtual terminal in step with it. Program
 * output goes from the master into the virtual terminal, which draws it and may produce answers;
 * answers and typed keys gather in one queue that is written back to the master. The screen
 * changes only when something reads, so the waits alternate between pumping until the program is
 * quiet and checking the screen. Once the terminal is found closed, or is hung up, reading stops
 * and the waits end early.
 */
#include "harness/terminal_session.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace e2e {

namespace {

// During output that never pauses, the screen is still checked this often.
constexpr Duration LONGEST_BURST = std::chrono::seconds(1);
// Raw output kept for the message of a failed exit, where sanitizer reports land.
constexpr std::size_t KEPT_OUTPUT = 16 * 1024;

// Rounds up and stops at 0: 0.3 ms becomes 1, so a wait loop does not spin on zero time-outs, and
// a deadline already past becomes 0, since a negative time-out would make poll wait without end.
int pollMilliseconds(std::chrono::steady_clock::duration wait) {
    return static_cast<int>(
        std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

std::string seconds(Duration bound) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", bound.count() / 1000.0);
    return text;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

TerminalSession::TerminalSession(const LaunchOptions& options)
    : terminal_(options.rows, options.cols), child_(options) {}

// Nothing is read between the two calls, so the redraw that follows meets a virtual terminal that
// already has the new size.
void TerminalSession::resize(int rows, int cols) {
    terminal_.resize(rows, cols);
    child_.resize(rows, cols);
}

void TerminalSession::resizeWindowOnly(int rows, int cols) { child_.resize(rows, cols); }

// Sends before waiting, so that queued keys can cause the output waited for, and again after
// reading, because the output just fed may hold queries whose answers the program is waiting for.
bool TerminalSession::pump(Duration timeout) {
    sendToProgram();
    if (outputClosed_) return false;
    // POLLOUT is asked for only while bytes are left over; otherwise a writable master would end
    // the poll at once and the time-out would mean nothing.
    pollfd master{child_.masterFd(),
                  static_cast<short>(POLLIN | (toProgram_.empty() ? 0 : POLLOUT)), 0};
    if (::poll(&master, 1, pollMilliseconds(timeout)) <= 0) return false;
    // A hang-up also leads to a read, as it is the read that notes the terminal as closed.
    const bool arrived = (master.revents & (POLLIN | POLLHUP | POLLERR)) && readAvailable();
    sendToProgram();
    return arrived;
}

// Does not call sendToProgram, so answers stay in the virtual terminal until a later press or pump
// takes them along. Output that comes together with the closing of the terminal counts as failure.
bool TerminalSession::waitForFirstOutput(Duration bound) {
    pollfd master{child_.masterFd(), POLLIN, 0};
    return ::poll(&master, 1, pollMilliseconds(bound)) > 0 && readAvailable() && !outputClosed_;
}

// On Linux the master reports the settings of the slave side, so no descriptor of the slave is
// needed.
termios TerminalSession::lineSettings() const {
    termios settings{};
    tcgetattr(child_.masterFd(), &settings);
    return settings;
}

// Reads until the master is empty, so one call may feed many buffers. Besides the data, the
// closing of the terminal counts as an arrival, which lets callers notice it without waiting for a
// time-out.
bool TerminalSession::readAvailable() {
    char buffer[16 * 1024];
    bool arrived = false;
    for (;;) {
        const ssize_t got = read(child_.masterFd(), buffer, sizeof buffer);
        if (got > 0) {
            const std::string_view bytes(buffer, static_cast<std::size_t>(got));
            terminal_.feed(bytes);
            if (silent_) terminal_.takeToProgram();  // only answers: keys went as pressed
            output_.append(bytes);
            arrived = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // The master reads EIO once every holder of the slave has closed it.
        if (got == 0 || errno != EAGAIN) outputClosed_ = true;
        return arrived || outputClosed_;
    }
}

// What the master does not take now stays at the front of toProgram_ and goes out first next time,
// so the order of keys and answers is kept.
void TerminalSession::sendToProgram() {
    toProgram_ += terminal_.takeToProgram();
    while (!toProgram_.empty()) {
        const ssize_t sent = write(child_.masterFd(), toProgram_.data(), toProgram_.size());
        if (sent > 0) {
            toProgram_.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            if (sent < 0 && errno != EAGAIN) toProgram_.clear();  // nobody left to read it
            return;
        }
    }
}

// Quiet is counted from the last arrival, the burst limit from the start. With output at 0, 30 and
// 60 ms it returns at about 110 ms; with no output at all it still waits the 50 ms, which gives
// the program time to react to a key.
void TerminalSession::settleUntil(Clock::time_point deadline) {
    const auto start = Clock::now();
    auto lastArrival = start;
    while (!outputClosed_) {
        const auto now = Clock::now();
        if (now >= deadline || now - lastArrival >= QUIET_PERIOD || now - start >= LONGEST_BURST)
            return;
        // Sleeps no longer than the nearer of the two ends: 20 ms after the last arrival, with 100
        // ms to the deadline, it waits 30 ms.
        const auto wait =
            std::min<Clock::duration>(QUIET_PERIOD - (now - lastArrival), deadline - now);
        if (pump(Duration(pollMilliseconds(wait)))) lastArrival = Clock::now();
    }
}

void TerminalSession::settle(Duration bound) { settleUntil(Clock::now() + bound); }

// The check comes before the tests for a closed terminal and a passed deadline, so a screen that
// is right at the last moment succeeds, and even a zero bound gets one check. A burst that
// outlasts settling leads to another round.
testing::AssertionResult TerminalSession::waitUntil(const std::string& what,
                                                    const ScreenCheck& check, Duration bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
        settleUntil(deadline);
        if (check(screen())) return testing::AssertionSuccess();
        if (outputClosed_)
            return testing::AssertionFailure()
                   << "the program closed its terminal while waiting for " << what << "\n"
                   << report();
        if (Clock::now() >= deadline)
            return testing::AssertionFailure()
                   << "gave up after " << seconds(bound) << " waiting for " << what << "\n"
                   << report();
    }
}

testing::AssertionResult TerminalSession::waitForText(std::string_view text, Duration bound) {
    return waitUntil(
        quoted(text) + " on the screen", [text](const Screen& s) { return s.contains(text); },
        bound);
}

testing::AssertionResult TerminalSession::waitForTextOnRow(int row, std::string_view text,
                                                           Duration bound) {
    return waitUntil(
        quoted(text) + " on row " + std::to_string(row),
        [row, text](const Screen& s) { return s.rowContains(row, text); }, bound);
}

// Text that was not there to begin with also counts as gone, so wait for it to appear first where
// that matters.
testing::AssertionResult TerminalSession::waitForTextGone(std::string_view text, Duration bound) {
    return waitUntil(
        quoted(text) + " to leave the screen",
        [text](const Screen& s) { return !s.contains(text); }, bound);
}

void TerminalSession::press(Key key, Mod mod) {
    terminal_.press(key, mod);
    sendToProgram();
}

void TerminalSession::press(char32_t character, Mod mod) {
    terminal_.press(character, mod);
    sendToProgram();
}

void TerminalSession::type(std::string_view utf8) {
    terminal_.type(utf8);
    sendToProgram();
}

// The bytes join the queue before sendToProgram collects what the virtual terminal holds, so they
// go ahead of answers not yet sent.
void TerminalSession::sendBytes(std::string_view bytes) {
    toProgram_ += bytes;
    sendToProgram();
}

void TerminalSession::writeOverScreen(std::string_view bytes) { terminal_.feed(bytes); }

// Both conditions are checked first because the virtual terminal would otherwise produce no bytes,
// and the test would only fail later, waiting for an effect.
testing::AssertionResult TerminalSession::mouseButton(Pos pos, MouseButton button, bool pressed) {
    const char* action = pressed ? "press" : "release";
    if (pos.row < 0 || pos.row >= screen().rows() || pos.col < 0 || pos.col >= screen().cols())
        return testing::AssertionFailure()
               << "cannot " << action << " the mouse at " << pos << ": off the screen\n"
               << report();
    if (screen().mouseMode() == MouseMode::None)
        return testing::AssertionFailure() << "cannot " << action << " the mouse at " << pos
                                           << ": the program has not switched mouse reporting on\n"
                                           << report();
    terminal_.mouseButton(pos, button, pressed);
    sendToProgram();
    return testing::AssertionSuccess();
}

testing::AssertionResult TerminalSession::mousePress(Pos pos, MouseButton button) {
    return mouseButton(pos, button, true);
}

testing::AssertionResult TerminalSession::mouseRelease(Pos pos, MouseButton button) {
    return mouseButton(pos, button, false);
}

// The release is checked afresh against the screen as it is after settling, so a press that makes
// the program switch mouse reporting off fails here.
testing::AssertionResult TerminalSession::click(Pos pos, MouseButton button) {
    testing::AssertionResult pressed = mousePress(pos, button);
    if (!pressed) return pressed;
    settle();
    return mouseRelease(pos, button);
}

// Looks at the screen as last read, without waiting, and takes the first occurrence from the top;
// the same text higher up gets the click.
testing::AssertionResult TerminalSession::clickText(std::string_view text, MouseButton button) {
    const std::optional<Pos> at = screen().find(text);
    if (!at)
        return testing::AssertionFailure()
               << "cannot click " << quoted(text) << ": it is not on the screen\n"
               << report();
    return click(*at, button);
}

void TerminalSession::hangUp() {
    child_.hangUp();
    outputClosed_ = true;
}

// Keeps pumping while it waits, since a program blocked on a full terminal could not end. The
// child is looked at before the deadline, so a zero bound still finds one that has ended.
std::optional<ExitStatus> TerminalSession::waitForExit(Duration bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
        if (std::optional<ExitStatus> status = child_.poll()) {
            if (!outputClosed_) readAvailable();  // what it wrote last, the screen restore among it
            return status;
        }
        const auto now = Clock::now();
        if (now >= deadline) return std::nullopt;
        const int wait = pollMilliseconds(std::min<Clock::duration>(QUIET_PERIOD, deadline - now));
        // With its terminal closed there is nothing to read while the child is reaped.
        if (outputClosed_)
            ::poll(nullptr, 0, std::min(wait, 10));
        else
            pump(Duration(wait));
    }
}

testing::AssertionResult TerminalSession::exitsWith(int code, Duration bound) {
    const std::optional<ExitStatus> status = waitForExit(bound);
    if (!status)
        return testing::AssertionFailure() << "still running after " << seconds(bound)
                                           << "; expected it to end with exit code " << code << "\n"
                                           << report();
    if (*status != ExitStatus::exited(code))
        return testing::AssertionFailure()
               << "ended with " << *status << ", expected exit code " << code << "\n"
               << report() << "last output:\n"
               << outputTail();
    return testing::AssertionSuccess();
}

// The end of the program is asked first, so one that has ended is reported with its status and not
// merely as having closed its terminal.
std::string TerminalSession::report() {
    std::string state = "program pid " + std::to_string(child_.pid());
    if (const std::optional<ExitStatus> status = child_.poll())
        state += " ended with " + status->describe();
    else
        state += outputClosed_ ? " closed its terminal" : " running";
    return state + "; " + screen().dump();
}

std::string TerminalSession::outputTail() const {
    std::string visible;
    // Taking the smaller size keeps the subtraction from wrapping: 100 bytes start at 0, and 20000
    // bytes start at 3616.
    const std::size_t start = output_.size() - std::min(output_.size(), KEPT_OUTPUT);
    for (unsigned char c : output_.substr(start)) {
        // The bytes are unsigned, so those of UTF-8 characters, 0x80 and up, pass unchanged. A
        // bell comes out as \x07, and carriage returns are dropped.
        if (c == '\n' || c >= 0x20) {
            visible += static_cast<char>(c);
        } else if (c == 0x1B) {
            visible += "\\e";
        } else if (c != '\r') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            visible += escaped;
        }
    }
    return visible + "\n";
}

}  // namespace e2e
