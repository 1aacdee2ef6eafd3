#include "harness/serial_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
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
constexpr int kSendBoundMs = 5000;

}  // namespace

SerialPeer::SerialPeer() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master_ < 0) fail("cannot open a pseudo-terminal");
  char name[128];
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
    close(master_);
    fail("cannot unlock the pseudo-terminal");
  }
  path_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    close(master_);
    fail("cannot open " + path_);
  }
  // Raw from the start, so nothing the peer sends is echoed or translated before the
  // console sets the line up.
  termios settings{};
  tcgetattr(slave_, &settings);
  cfmakeraw(&settings);
  tcsetattr(slave_, TCSANOW, &settings);
}

SerialPeer::~SerialPeer() {
  close(slave_);
  close(master_);
}

std::string SerialPeer::receive(std::size_t count, std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + bound;
  std::string bytes;
  while (bytes.size() < count) {
    bytes += receiveWaiting();
    if (bytes.size() >= count) break;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd wait{master_, POLLIN, 0};
    ::poll(&wait, 1, static_cast<int>(left.count()));
  }
  return bytes;
}

std::string SerialPeer::receiveWaiting() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(master_, buffer, sizeof buffer);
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
    const ssize_t sent = write(master_, bytes.data(), bytes.size());
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EAGAIN) {
      pollfd wait{master_, POLLOUT, 0};
      if (::poll(&wait, 1, kSendBoundMs) == 0)
        throw std::runtime_error("serial peer: nobody reads " + path_ + "; " +
                                 std::to_string(bytes.size()) + " bytes not sent");
    } else if (!(sent < 0 && errno == EINTR)) {
      fail("cannot write to " + path_);
    }
  }
}

}  // namespace e2e
