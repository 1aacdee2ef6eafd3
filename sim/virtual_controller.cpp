/*
 * Serves the master side of a pseudo-terminal from one background thread, which turns the bytes a
 * console writes into frames and replies with the timing of a serial line. Bytes go from receive()
 * into `incoming`, reach the model in takeArrived() once they are due, and the reply passes
 * through schedule() into `outgoing` until sendDue() writes it. The public methods run on the
 * callers' threads and share the results with that thread under one mutex and one condition
 * variable. Unplug, replug and stop are posted by ask() and carried out by the thread itself, so
 * they do nothing before start() has succeeded.
 */
#include "sim/virtual_controller.h"

#include "os/clock.h"
#include "os/wire.h"
#include "sim/controller_model.h"
#include "sim/device_link.h"
#include "sim/frame_log.h"
#include "sim/pseudo_terminal.h"
#include "sim/transcript.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace sim {
namespace {

using Clock = os::MonotonicClock;

constexpr auto BYTE_TIME = std::chrono::nanoseconds(LINE_BYTE_NANOSECONDS);
// The console sends the parts of an exchange within milliseconds; this long a silence
// in the middle means it gave up, and the next byte is a new command.
constexpr auto EXCHANGE_GAP = std::chrono::seconds(2);

// A byte on its way over the line, in either direction.
struct InFlight {
    Clock::time_point due;  // when it has crossed
    uint8_t byte;
};

// A single slot, not a queue: None means it is free and the last request has been served.
enum class Request { None, Unplug, Replug, Stop };

// To the nanosecond: whole milliseconds would add up over a table's 169 replies.
timespec timeUntil(Clock::time_point t) {
    // A time already past becomes zero. ppoll() refuses a negative timeout, and that error would
    // end the thread's loop.
    const auto left = std::max(t - Clock::now(), Clock::duration::zero());
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // 1.5 s left is 1500000000 ns and gives {1, 500000000}.
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// A log that cannot be written is not the controller's business: it answers on.
void writeLog(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write() may take only part of the text, so the rest is offered again from `done`.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

struct VirtualController::Impl {
    // `options` is declared before `misbehaviour` and so is initialised first. By then `o` has
    // been moved from, which is why the copy is taken from `options`.
    explicit Impl(ControllerOptions o)
        : options(std::move(o)), misbehaviour(options.misbehaviour) {}

    ControllerOptions options;
    const Clock::time_point started = Clock::now();

    // Mutable, like `changed`, so that the const getters and waits can lock.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Guarded by mutex.
    Misbehaviour misbehaviour;
    unsigned misbehaviourVersion = 1;  // ahead of the thread's copy, so it takes the options' one
    std::vector<ReceivedByte> bytes;
    size_t sentCount = 0;
    std::vector<Frame> frames;
    Position position;
    std::vector<uint8_t> settings;
    std::vector<uint8_t> table;
    std::string slavePath;
    std::string linkPath;
    Request request = Request::None;
    bool requestResult = false;
    bool ended = false;  // the thread is gone and serves no more requests

    // Set by start() before the thread runs.
    std::string failure;
    // The eventfd that gets the thread out of ppoll() when ask() has a request; -1 until start()
    // makes it.
    int wake = -1;
    FILE* transcript = nullptr;
    std::thread thread;

    // The thread's own; pty changes only under mutex.
    PseudoTerminal pty;
    ControllerModel model;
    FrameLog frameLog;
    Misbehaviour current;
    unsigned currentVersion = 0;
    std::deque<InFlight> incoming;  // from the console, until it has crossed the line
    std::deque<InFlight> outgoing;  // replies, until they are due at the console
    // The terminal took no more bytes. The loop then waits for POLLOUT instead of the front
    // reply's due time, which is already past and would make it spin.
    bool writeBlocked = false;
    // When the last byte queued in this direction has crossed; the next one cannot begin before.
    // `outgoingLineFree` is the same for replies.
    Clock::time_point incomingLineFree;
    Clock::time_point outgoingLineFree;
    // When a byte last arrived or left; EXCHANGE_GAP is measured from here.
    Clock::time_point lastActivity;

    // Counted from the construction of the object, not from start().
    double seconds(Clock::time_point t) const {
        return std::chrono::duration<double>(t - started).count();
    }

    bool openLine();
    bool ask(Request r);
    void run();
    void answerUntilStopped();
    bool carryOut(Request r);
    void receive();
    void takeArrived();
    std::vector<double> schedule(const std::vector<uint8_t>& reply, Clock::time_point at);
    void sendDue();
    void record(const Frame& frame, const std::vector<double>& replyAfterMs = {});
    void abandonExchange();
    void dropInFlight();
    Clock::time_point nextWake() const;
};

// Called by start() before the thread runs and by carryOut() with the mutex held, because other
// threads look at `pty` through lineSettings().
bool VirtualController::Impl::openLine() {
    if (!pty.open()) {
        failure = pty.failure();
        return false;
    }
    // Packet mode tells of the flush a console makes when it opens the device: a new
    // session, in which a half-done exchange of the last one means nothing.
    int on = 1;
    if (ioctl(pty.master(), TIOCPKT, &on) != 0) {
        failure = std::string("cannot watch the pseudo-terminal: ") + std::strerror(errno);
        // A line without packet mode must not be served: receive() takes the first byte of every
        // read for a packet header.
        pty.close();
        return false;
    }
    return true;
}

// Hands a request to the thread and blocks until it has been carried out. Returns false at once if
// the thread was never started or has ended.
bool VirtualController::Impl::ask(Request r) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!thread.joinable()) return false;
    // Another caller's request may still be in the slot; writing over it would leave it unserved.
    changed.wait(lock, [&] { return request == Request::None || ended; });
    if (ended) return false;
    request = r;
    const uint64_t one = 1;
    // The request is stored before the wake-up, so the thread finds it. The thread needs the mutex
    // to read it and gets it when the wait below lets go.
    if (write(wake, &one, sizeof one) < 0) return false;
    // `ended` counts too, since the loop can return on a ppoll() error without serving the
    // request.
    changed.wait(lock, [&] { return request == Request::None || ended; });
    return request == Request::None && requestResult;
}

void VirtualController::Impl::run() {
    // The kernel's default slack of 50 us a wake-up would stretch each of a table's 169
    // round trips; the line's clock should be the controller's only cost.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    answerUntilStopped();
    // Wakes the callers still blocked in ask(), which would otherwise wait for a thread that is
    // gone.
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    changed.notify_all();
}

// Each round sleeps until a descriptor is ready or something falls due, serves a request first,
// then moves bytes in, through the model and out. An interrupted sleep goes on with no events set,
// so that round only looks at what is due.
void VirtualController::Impl::answerUntilStopped() {
    for (;;) {
        pollfd fds[2] = {{wake, POLLIN, 0}, {pty.master(), POLLIN, 0}};
        if (writeBlocked) fds[1].events |= POLLOUT;
        // While unplugged only the eventfd is polled, which keeps the thread reachable for a
        // replug or stop.
        const nfds_t count = pty.isOpen() ? 2 : 1;
        const Clock::time_point next = nextWake();
        const timespec timeout = timeUntil(next);
        // With nothing timed pending, a null timeout lets ppoll() sleep until a descriptor wakes
        // it.
        const timespec* bound = next == Clock::time_point::max() ? nullptr : &timeout;
        if (ppoll(fds, count, bound, nullptr) < 0 && errno != EINTR) return;

        if (fds[0].revents & POLLIN) {
            uint64_t pending = 0;
            // Reading resets the eventfd's counter; left alone it would stay readable and the loop
            // would never sleep.
            if (read(wake, &pending, sizeof pending) < 0) pending = 0;
            Request r;
            {
                std::lock_guard<std::mutex> lock(mutex);
                r = request;
            }
            if (r != Request::None) {
                // Called without the mutex, which carryOut() and record() lock themselves; a
                // std::mutex must not be locked twice by one thread.
                const bool result = carryOut(r);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    requestResult = result;
                    // Set under the same lock as the result, so a caller that sees the slot free
                    // also sees its result.
                    request = Request::None;
                }
                changed.notify_all();
                if (r == Request::Stop) return;
            }
        }
        if (count == 2 && (fds[1].revents & POLLIN)) receive();
        // Before sendDue(), so a reply with no pacing, delay or latency leaves in the same round.
        // The check for a silence comes last, when bytes that arrived in this round have already
        // renewed lastActivity.
        takeArrived();
        sendDue();
        if (model.midExchange() && Clock::now() - lastActivity >= EXCHANGE_GAP) abandonExchange();
    }
}

// The earliest of the next arrival, the next reply and the end of a silence, or max() if there is
// none of them. Only the fronts count, since both queues are served from the front.
Clock::time_point VirtualController::Impl::nextWake() const {
    Clock::time_point next = Clock::time_point::max();
    if (!incoming.empty()) next = incoming.front().due;
    if (!outgoing.empty() && !writeBlocked) next = std::min(next, outgoing.front().due);
    if (model.midExchange()) next = std::min(next, lastActivity + EXCHANGE_GAP);
    return next;
}

// Replug closes whatever is open before it opens anew, so it works from the plugged and the
// unplugged state alike. Stop needs nothing here; the loop returns once it has been acknowledged.
bool VirtualController::Impl::carryOut(Request r) {
    if (r == Request::Stop) return true;
    // Must come before the lock below: dropping a half-done exchange can record a frame, and
    // record() locks the same mutex.
    dropInFlight();
    writeBlocked = false;
    std::lock_guard<std::mutex> lock(mutex);  // lineSettings() reads the slave meanwhile
    pty.close();
    if (r == Request::Unplug) return true;
    if (!openLine()) return false;
    slavePath = pty.slavePath();
    // pointLink() returns an empty string on success. A replug whose link could not be moved
    // counts as failed although the new terminal is open.
    return linkPath.empty() || pointLink(linkPath, slavePath).empty();
}

void VirtualController::Impl::receive() {
    // One header byte and up to 512 data bytes; anything beyond that stays readable and wakes the
    // next poll.
    uint8_t packet[513];
    const ssize_t n = read(pty.master(), packet, sizeof packet);
    if (n <= 0) return;
    // A header other than TIOCPKT_DATA is a status report with no data behind it. Only the flushes
    // matter here.
    if (packet[0] != TIOCPKT_DATA) {
        if (packet[0] & (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE)) dropInFlight();
        return;
    }
    const Clock::time_point now = Clock::now();
    for (ssize_t i = 1; i < n; ++i) {
        // The console's bytes queue up behind each other on their way over the line.
        Clock::time_point due = now;
        if (options.pacing) {
            // Three bytes read together on an idle line fall due about 1.04, 2.08 and 3.12 ms from
            // now.
            due = std::max(due, incomingLineFree) + BYTE_TIME;
            incomingLineFree = due;
        }
        incoming.push_back({due, packet[i]});
    }
}

// The controller acts on a byte only once it has crossed the line.
void VirtualController::Impl::takeArrived() {
    const Clock::time_point now = Clock::now();
    if (incoming.empty() || incoming.front().due > now) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The model works on a private copy, so it runs without the mutex. Comparing versions
        // saves the copying while nothing has changed.
        if (currentVersion != misbehaviourVersion) {
            current = misbehaviour;
            currentVersion = misbehaviourVersion;
        }
    }
    while (!incoming.empty() && incoming.front().due <= now) {
        const InFlight arrived = incoming.front();
        incoming.pop_front();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Stamped with the time the byte crossed, not the time the thread woke, so a late
            // wake-up does not show in the record.
            bytes.push_back({seconds(arrived.due), arrived.byte});
        }
        if (std::optional<Frame> frame =
                model.receive(arrived.byte, seconds(arrived.due), current)) {
            // The frame is recorded as soon as its reply is scheduled, so it can be visible before
            // the reply has been sent.
            record(*frame, schedule(frame->reply, arrived.due));
        }
        lastActivity = arrived.due;
    }
    changed.notify_all();
}

// Returns how long after `at` each byte reaches the console, in milliseconds.
std::vector<double> VirtualController::Impl::schedule(const std::vector<uint8_t>& reply,
                                                      Clock::time_point at) {
    std::vector<double> afterMs;
    Clock::time_point due = at + std::chrono::milliseconds(current.delayMs);
    for (uint8_t byte : reply) {
        // A paced byte arrives when its last bit would have crossed the line.
        if (options.pacing) {
            // Latency stays out of outgoingLineFree, so it shifts a reply without stretching it.
            // With 16 ms latency, no delay and an idle line, two bytes arrive after about 17.04
            // and 18.08 ms.
            due = std::max(due, outgoingLineFree) + BYTE_TIME;
            outgoingLineFree = due;
        }
        // An adapter holds what crossed the line before it hands it on.
        const Clock::time_point handedOn = due + std::chrono::milliseconds(options.latencyMs);
        outgoing.push_back({handedOn, byte});
        afterMs.push_back(std::chrono::duration<double, std::milli>(handedOn - at).count());
    }
    return afterMs;
}

void VirtualController::Impl::sendDue() {
    writeBlocked = false;
    const Clock::time_point now = Clock::now();
    size_t sent = 0;
    while (!outgoing.empty() && outgoing.front().due <= now) {
        // One byte at a time, as each has its own due time. A blocked or interrupted byte stays at
        // the front for a later round; one that fails otherwise leaves the queue uncounted.
        if (write(pty.master(), &outgoing.front().byte, 1) != 1) {
            if (errno == EAGAIN || errno == EINTR) {
                writeBlocked = errno == EAGAIN;
                break;
            }
        } else {
            ++sent;
        }
        outgoing.pop_front();
        lastActivity = now;
    }
    if (sent == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    sentCount += sent;
    changed.notify_all();
}

// Writes the logs before taking the mutex, so slow output does not hold up callers, then publishes
// copies of the model's state, which the thread changes without the lock.
void VirtualController::Impl::record(const Frame& frame, const std::vector<double>& replyAfterMs) {
    if (transcript) {
        std::fprintf(transcript, "%s\n", transcriptLine(frame).c_str());
        // Lets a reader follow the transcript while the controller runs.
        std::fflush(transcript);
    }
    if (options.verboseFd >= 0) writeLog(options.verboseFd, frameLog.lines(frame, replyAfterMs));
    std::lock_guard<std::mutex> lock(mutex);
    frames.push_back(frame);
    position = model.position();
    // An incomplete frame leaves the last whole settings in place; the table below is likewise
    // replaced only with its last block.
    if (frame.kind == "settings_data" && frame.complete) settings = model.lastSettings();
    if (frame.index == TABLE_BLOCK_COUNT - 1 && frame.complete) table = model.lastTable();
}

// A flush, an unplug or a new session: what was on the line is lost, and with it the
// exchange it belonged to.
void VirtualController::Impl::dropInFlight() {
    abandonExchange();
    incoming.clear();
    outgoing.clear();
}

void VirtualController::Impl::abandonExchange() {
    if (std::optional<Frame> frame = model.abandon()) {
        record(*frame);
        changed.notify_all();
    }
}

VirtualController::VirtualController(ControllerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

VirtualController::~VirtualController() {
    if (impl_->thread.joinable()) {
        // A thread that ended by itself is still joinable: ask() then returns false at once and
        // the join goes through. The transcript and the eventfd may be closed only after it, since
        // the thread uses them.
        impl_->ask(Request::Stop);
        impl_->thread.join();
    }
    if (!impl_->linkPath.empty()) removeLink(impl_->linkPath, impl_->slavePath);
    if (impl_->transcript) std::fclose(impl_->transcript);
    if (impl_->wake >= 0) close(impl_->wake);
}

bool VirtualController::start() {
    Impl& d = *impl_;
    // A second start() changes nothing and succeeds.
    if (d.thread.joinable()) return true;
    if (!d.openLine()) return false;
    d.slavePath = d.pty.slavePath();
    d.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (d.wake < 0) {
        d.failure = std::string("cannot make an event descriptor: ") + std::strerror(errno);
        return false;
    }
    if (!d.options.transcriptPath.empty()) {
        d.transcript = std::fopen(d.options.transcriptPath.c_str(), "w");
        if (!d.transcript) {
            d.failure = "cannot write the transcript " + d.options.transcriptPath + ": " +
                        std::strerror(errno);
            return false;
        }
    }
    if (!d.options.linkPath.empty()) {
        d.failure = makeLink(d.options.linkPath);
        if (!d.failure.empty()) return false;
    }
    // Started last: the thread reads the fields set above without locking.
    d.thread = std::thread(&Impl::run, &d);
    return true;
}

const std::string& VirtualController::failure() const { return impl_->failure; }

std::string VirtualController::slavePath() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->slavePath;
}

// Makes the new link before removing the old one, so a failure leaves the old one in place. The
// remembered path is what a replug points at the new terminal.
std::string VirtualController::makeLink(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::string problem = pointLink(path, impl_->slavePath);
    if (!problem.empty()) return problem;
    // For the same path again there is no old link to remove; removal would hit the one just made.
    if (!impl_->linkPath.empty() && impl_->linkPath != path)
        removeLink(impl_->linkPath, impl_->slavePath);
    impl_->linkPath = path;
    return {};
}

std::optional<termios> VirtualController::lineSettings() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    termios settings{};
    // The mutex keeps a replug from closing the slave between the check and the call.
    if (!impl_->pty.isOpen() || tcgetattr(impl_->pty.slave(), &settings) != 0) return std::nullopt;
    return settings;
}

std::vector<ReceivedByte> VirtualController::receivedBytes() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->bytes;
}

std::vector<Frame> VirtualController::frames() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->frames;
}

Position VirtualController::position() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->position;
}

std::vector<uint8_t> VirtualController::lastSettings() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->settings;
}

std::vector<uint8_t> VirtualController::lastTable() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->table;
}

// Counts from the construction of the object, not from this call: `bytes` is never cleared, so a
// count already reached returns at once. The other two waits work alike.
bool VirtualController::waitForBytes(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return impl_->bytes.size() >= count; });
}

bool VirtualController::waitForSent(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return impl_->sentCount >= count; });
}

bool VirtualController::waitForFrames(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return impl_->frames.size() >= count; });
}

Misbehaviour VirtualController::misbehaviour() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->misbehaviour;
}

void VirtualController::setMisbehaviour(const Misbehaviour& misbehaviour) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->misbehaviour = misbehaviour;
    // The thread compares this in takeArrived() and takes the new copy with the next bytes that
    // arrive. Replies already scheduled keep their times.
    ++impl_->misbehaviourVersion;
}

void VirtualController::unplug() { impl_->ask(Request::Unplug); }

bool VirtualController::replug() { return impl_->ask(Request::Replug); }

}  // namespace sim
