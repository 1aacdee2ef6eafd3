/*
 * Plays the far end of a serial line on the master side of a pseudo-terminal. Receiving drains
 * what the line holds and sleeps in poll between rounds, until enough has come or the time is up;
 * sending writes what fits and waits for room. Both loops need a non-blocking master, since a full
 * or empty line has to show as EAGAIN.
 */
#include "harness/serial_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace e2e {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("serial peer: " + what + ": " + std::strerror(errno));
}

// How long a send waits for the console to make room on the line.
constexpr int SEND_BOUND_MS = 5000;

}  // namespace

SerialPeer::SerialPeer() {
    if (!line_.open()) throw std::runtime_error("serial peer: " + line_.failure());
}

termios SerialPeer::lineSettings() const {
    termios settings{};
    if (tcgetattr(line_.slave(), &settings) != 0) fail("cannot read the line settings");
    return settings;
}

std::string SerialPeer::receive(std::size_t count, std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    std::string bytes;
    while (bytes.size() < count) {
        bytes += receiveWaiting();
        // One drain takes all that has come, so the result can be longer than `count`.
        if (bytes.size() >= count) break;
        // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would give 0 and end
        // it early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd wait{line_.master(), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(left.count()));
    }
    return bytes;
}

std::string SerialPeer::receiveWaiting() {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(line_.master(), buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return bytes;
        }
    }
}

void SerialPeer::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = write(line_.master(), bytes.data(), bytes.size());
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EAGAIN) {
            pollfd wait{line_.master(), POLLOUT, 0};
            // Only a time-out gives up. The bound starts anew after each partial write, so a slow
            // reader that keeps draining does not trip it, and a poll cut short by a signal just
            // leads to another write.
            if (::poll(&wait, 1, SEND_BOUND_MS) == 0)
                throw std::runtime_error("serial peer: nobody reads " + path() + "; " +
                                         std::to_string(bytes.size()) + " bytes not sent");
        } else if (!(sent < 0 && errno == EINTR)) {
            fail("cannot write to " + path());
        }
    }
}

}  // namespace e2e
