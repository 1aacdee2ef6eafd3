/*
 * Writes the serial conversation to a text file, a timed line for each frame with what came of it.
 * sent() holds a frame in memory, came() puts the reply or timeout on it, and the held lines go to
 * the file when the exchange ends, when a frame awaits no reply, or ahead of an event or discarded
 * bytes. start() opens the file and sets the zero of the times; with no file open, sent(),
 * received(), timedOut(), discarded() and event() return at once. A write error ends the trace,
 * and stop() hands out the reason once.
 */
#include "serial/trace.h"

#include "os/wire.h"
#include "serial/trace_target.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t TRACE_BUFFER_BYTES = size_t{64} * 1024;
// A download's frames and replies, with room to spare.
constexpr size_t MOST_FRAMES_HELD = size_t{2} * TABLE_BLOCK_COUNT;

std::string timeoutOutcome(double afterMs, bool checksum) {
    char outcome[64];
    std::snprintf(outcome, sizeof outcome, "RX %stimeout after %.1f ms",
                  checksum ? "CHECKSUM " : "", afterMs);
    return outcome;
}

std::string mismatchNote(uint8_t expected) {
    char note[48];
    std::snprintf(note, sizeof note, ", mismatch: the image's is 0x%02X", expected);
    return note;
}

}  // namespace

// The write error that ended a trace is told once the screen is given back: the trace
// outlives the console.
Trace::~Trace() {
    if (const Status stopped = stop(); !stopped.ok())
        std::fprintf(stderr, "torvan: %s\n", stopped.detail.c_str());
}

// Keeps the first failure until stop() takes it. With file_ null, write() and flush() do nothing
// more.
void Trace::endOnError(int error) {
    if (writeFailure_.empty())
        writeFailure_ = "the trace file " + path_ +
                        " could not be written: " + std::strerror(error) + "; the trace ends there";
    std::fclose(file_);
    file_ = nullptr;
}

// What was buffered goes out first, so a failure of that last write is not lost either.
void Trace::close() {
    if (!file_) return;
    writeHeld();
    if (std::fflush(file_) != 0) {
        endOnError(errno);
        return;
    }
    std::fclose(file_);
    file_ = nullptr;
}

double Trace::secondsAt(os::MonotonicClock::time_point t) const {
    return std::chrono::duration<double>(t - start_).count();
}

double Trace::msSinceSent() const {
    return std::chrono::duration<double, std::milli>(os::MonotonicClock::now() - sentAt_).count();
}

// The stream is buffered, so a full disk may show only at a later write or at flush(); both end
// the trace.
void Trace::write(const std::string& line) {
    if (!file_) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fputc('\n', file_) == EOF)
        endOnError(errno);
}

std::string Trace::lineOf(const HeldFrame& held) const {
    std::string outcome;
    if (held.came == HeldFrame::Came::Reply) {
        outcome = replyOutcome(held.reply, held.afterMs, held.checksum ? "CHECKSUM" : nullptr);
        // expected is -1 when no sum was announced, and then nothing is compared. With 0x3A
        // announced and 0x3B received the line gains ", mismatch: the image's is 0x3A".
        if (held.checksum && held.expected >= 0 && held.expected != held.reply)
            outcome += mismatchNote(uint8_t(held.expected));
    } else if (held.came == HeldFrame::Came::TimedOut)
        outcome = timeoutOutcome(held.afterMs, held.checksum);
    const uint8_t* bytes = heldBytes_.data() + held.offset;
    // A lone entry answers no held frame, so its outcome stands where the TX name would.
    if (held.lone) return frameTraceLine(held.seconds, outcome, {}, bytes, held.count);
    return frameTraceLine(held.seconds, "TX " + frameName(held.frame, bytes, held.count), outcome,
                          bytes, held.count);
}

void Trace::writeHeld() {
    for (const HeldFrame& held : held_) write(lineOf(held));
    held_.clear();
    heldBytes_.clear();
    awaiting_ = false;
}

void Trace::hold(const HeldFrame& held, const uint8_t* bytes) {
    held_.push_back(held);
    // An offset, not a pointer: heldBytes_ may move as it grows.
    held_.back().offset = static_cast<uint32_t>(heldBytes_.size());
    heldBytes_.insert(heldBytes_.end(), bytes, bytes + held.count);
}

void Trace::flush() {
    if (file_ && std::fflush(file_) != 0) endOnError(errno);
}

Status Trace::start(const std::string& path) {
    close();
    const TraceTarget target = openTraceTarget(path);
    if (target.fd < 0)
        return failedWith("cannot write the trace file " + path + ": " + target.reason);
    // On success the stream owns the descriptor and fclose() closes it; on failure it must be
    // closed here.
    file_ = fdopen(target.fd, "a");
    if (!file_) {
        // Saved first, as ::close() may overwrite errno.
        const int error = errno;
        ::close(target.fd);
        return failedWith("cannot write the trace file " + path + ": " + std::strerror(error));
    }
    // Room for a whole download's lines, so it goes out in one write.
    std::setvbuf(file_, nullptr, _IOFBF, TRACE_BUFFER_BYTES);
    path_ = path;
    start_ = os::MonotonicClock::now();
    const std::time_t now = std::time(nullptr);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(file_, "# serial trace started %s; times in seconds since then\n", started);
    flush();
    return {};
}

Status Trace::startFromEnvironment() {
    // A trace asked for on the command line is the operator's word for this run.
    if (file_) return {};
    const char* path = std::getenv("TORVAN_TRACE");
    if (!path || !*path) return {};
    return start(path);
}

Status Trace::stop() {
    close();
    std::string failure;
    // The swap empties writeFailure_, so a second stop(), such as the destructor's, does not tell
    // the same failure again.
    failure.swap(writeFailure_);
    return failure.empty() ? Status{} : failedWith(failure);
}

void Trace::sent(const WireFrame& frame, const uint8_t* bytes, size_t count, size_t written,
                 const std::string& dropReason) {
    if (!file_) return;
    lastFrame_ = frame;
    sentAt_ = os::MonotonicClock::now();
    HeldFrame held;
    held.seconds = secondsAt(sentAt_);
    held.frame = frame;
    held.count = static_cast<uint32_t>(count);
    // A short write goes to the file at once, after the older held lines to keep the order of
    // time. If 10 of 32 bytes were taken, the line says "10 of 32 bytes sent, the rest dropped"
    // and the reason. awaiting_ is false afterwards, so a reply that still comes gets its own
    // line.
    if (written < count) {
        writeHeld();
        const std::string outcome = written == 0
                                        ? "dropped: " + dropReason
                                        : std::to_string(written) + " of " + std::to_string(count) +
                                              " bytes sent, the rest dropped: " + dropReason;
        write(frameTraceLine(held.seconds, "TX " + frameName(frame, bytes, count), outcome, bytes,
                             count));
        flush();
        return;
    }
    hold(held, bytes);
    awaiting_ = replyAwaited(frame);
    // What the controller does not answer is shown at once; a stuck exchange is not held
    // past its bound.
    if (!awaiting_ || held_.size() > MOST_FRAMES_HELD) {
        // This also clears awaiting_: when the 337th held frame passes the bound of 2 * 168, its
        // reply becomes a line of its own.
        writeHeld();
        flush();
    }
}

// What came of the frame that awaits it; anything else gets a line of its own.
void Trace::came(HeldFrame::Came what, uint8_t reply, bool checksum) {
    const double afterMs = msSinceSent();
    if (!awaiting_) {
        HeldFrame lone;
        lone.seconds = secondsAt(os::MonotonicClock::now());
        lone.lone = true;
        lone.count = what == HeldFrame::Came::Reply ? 1 : 0;
        hold(lone, &reply);
    }
    // The last entry is the right one either way: the lone one just added, or the frame sent last,
    // since awaiting_ is true only while that frame is still held.
    HeldFrame& held = held_.back();
    held.came = what;
    held.reply = reply;
    held.checksum = checksum;
    held.afterMs = afterMs;
    if (checksum) {
        held.expected = expectedChecksum_;
        expectedChecksum_ = -1;  // each download gives its own
    }
    // A second reply to the same frame, as the checksum after the last block's reply, thus gets
    // its own entry and does not overwrite the first.
    awaiting_ = false;
}

// Must come before the checksum is received; sendStepTable() calls it ahead of the first block.
void Trace::expectChecksum(uint8_t sum) { expectedChecksum_ = sum; }

void Trace::received(uint8_t byte, bool checksum) {
    if (!file_) return;
    came(HeldFrame::Came::Reply, byte, checksum);
    // While the exchange goes on, the reply stays in memory and this call does not touch the file;
    // the checksum or a closing reply writes out all that is held.
    if (checksum || !exchangeGoesOn(lastFrame_, byte)) {
        writeHeld();
        flush();
    }
}

void Trace::timedOut(bool checksum) {
    if (!file_) return;
    came(HeldFrame::Came::TimedOut, 0, checksum);
    writeHeld();
    flush();
}

void Trace::discarded(const std::vector<uint8_t>& bytes) {
    if (!file_ || bytes.empty()) return;
    // Held frames are older than these bytes and go first; a frame still awaiting its reply is
    // written without an outcome.
    writeHeld();
    write(frameTraceLine(secondsAt(os::MonotonicClock::now()), "RX discarded, stale", {},
                         bytes.data(), bytes.size()));
    flush();
}

void Trace::event(const std::string& text) {
    if (!file_) return;
    writeHeld();
    if (std::fprintf(file_, "%11.6f  %s\n", secondsAt(os::MonotonicClock::now()), text.c_str()) < 0)
        endOnError(errno);
    flush();
}
