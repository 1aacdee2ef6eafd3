/*
 * Plays the script on a thread of its own, which waits for bytes from the driver, stamps them with
 * the time and writes the replies. That thread fills received_ and replyTimes_ without a lock, so
 * they may be read only after finish() has woken it through the eventfd and joined it.
 */
#include "tests/serial/scripted_peer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <stdexcept>

namespace {
// The longest the peer waits for the driver's next bytes before giving the script up.
constexpr int STEP_BOUND_MS = 15000;
}  // namespace

ScriptedPeer::ScriptedPeer(std::vector<ScriptStep> script) : script_(std::move(script)) {
    if (!pty_.open()) throw std::runtime_error(pty_.failure());
    stop_ = eventfd(0, EFD_CLOEXEC);
    // Started last, since the thread uses the terminal and stop_ at once.
    thread_ = std::thread(&ScriptedPeer::run, this);
}

ScriptedPeer::~ScriptedPeer() {
    finish();
    close(stop_);
}

void ScriptedPeer::putOnLine(const std::vector<uint8_t>& bytes) {
    if (write(pty_.master(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot put bytes on the line");
    }
    // The pseudo-terminal hands them over a moment later; a late reply is already there.
    pollfd p{pty_.slave(), POLLIN, 0};
    if (poll(&p, 1, 1000) != 1) throw std::runtime_error("the bytes did not reach the line");
}

void ScriptedPeer::finish() {
    if (!thread_.joinable()) return;
    const uint64_t one = 1;
    if (write(stop_, &one, sizeof one) < 0) return;
    thread_.join();
}

void ScriptedPeer::take() {
    uint8_t chunk[256];
    ssize_t n;
    // Reads until nothing is left, which relies on a master that does not block.
    while ((n = read(pty_.master(), chunk, sizeof chunk)) > 0) {
        const auto now = os::MonotonicClock::now();
        for (ssize_t i = 0; i < n; ++i) received_.emplace_back(now, chunk[i]);
    }
}

bool ScriptedPeer::await(int timeoutMs) {
    pollfd fds[2] = {{stop_, POLLIN, 0}, {pty_.master(), POLLIN, 0}};
    // A stop wins over bytes that are waiting; run() collects those with its last take().
    if (poll(fds, 2, timeoutMs) <= 0 || (fds[0].revents & POLLIN)) return false;
    take();
    return true;
}

void ScriptedPeer::run() {
    play();
    take();  // what the driver sent just before the end
}

void ScriptedPeer::play() {
    size_t awaited = 0;
    for (const ScriptStep& step : script_) {
        // A running total, because one read may bring bytes of later steps: steps of 1 and 5 bytes
        // wait for totals of 1 and 6.
        awaited += step.bytes;
        while (received_.size() < awaited) {
            if (!await(STEP_BOUND_MS)) return;
        }
        // Taken before the write, so the driver's answer cannot carry an earlier time.
        replyTimes_.push_back(os::MonotonicClock::now());
        if (!step.reply.empty() && write(pty_.master(), step.reply.data(), step.reply.size()) < 0)
            return;
    }
    // Keeps collecting unexpected bytes until finish().
    while (await(-1)) {}
}

std::vector<uint8_t> ScriptedPeer::received() const {
    std::vector<uint8_t> bytes;
    for (const auto& entry : received_) bytes.push_back(entry.second);
    return bytes;
}

double ScriptedPeer::pauseAfterReply(size_t step) const {
    size_t next = 0;
    // Ends as the index of the first byte after the step.
    for (size_t i = 0; i <= step; ++i) next += script_[i].bytes;
    if (step >= replyTimes_.size() || next >= received_.size()) return -1;
    return std::chrono::duration<double, std::milli>(received_[next].first - replyTimes_[step])
        .count();
}
