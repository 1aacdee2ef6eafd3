#pragma once
// A record of the traffic that reads as the protocol: one timestamped line per frame
// with its name and decoded parameters, its reply and the reply's delay, and its raw
// bytes; one per open, close or failure of the device. Nothing is written unless it is
// asked for. A frame that awaits a reply is held until the reply, its time-out or the
// next line, and the lines reach the file as each exchange ends: a whole download is
// one write. A write that fails ends the trace, and the program says so on standard
// error as the trace is destroyed, after the screen is given back.

#include "os/clock.h"
#include "os/result.h"
#include "os/wire_frames.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Ok once tracing to path has started; otherwise the detail says why it cannot.
    // Only a plain file, /dev/null or a standard error that is no terminal takes a trace.
    // A trace already running is ended first.
    Status start(const std::string& path);
    // Starts the trace that TORVAN_TRACE names, if it names one and no trace is running
    // yet; the result as for start.
    Status startFromEnvironment();
    // Ends the trace; not ok when a write error ended it early, and the detail says how.
    Status stop();

    // What the serial port hands over: a frame, of which the device took `written`
    // bytes (the rest dropped for dropReason); a reply, the image's checksum when
    // `checksum`; a reply that did not come; what it threw away unread; the device's events.
    void sent(const WireFrame& frame, const uint8_t* bytes, size_t count, size_t written,
              const std::string& dropReason);
    void received(uint8_t byte, bool checksum);
    // The image's own checksum, which the controller's is held against in its line.
    void expectChecksum(uint8_t sum);
    void timedOut(bool checksum);
    void discarded(const std::vector<uint8_t>& bytes);
    void event(const std::string& text);

private:
    // A frame or a lone reply and what came of it, kept as it was until its exchange ends:
    // the lines are made and written then, so a download's blocks cost only this.
    struct HeldFrame {
        enum class Came : uint8_t { Nothing, Reply, TimedOut };
        double seconds = 0;
        WireFrame frame;
        uint32_t offset = 0;  // of its bytes in heldBytes_
        uint32_t count = 0;
        Came came = Came::Nothing;
        bool lone = false;  // a reply with no frame of its own
        bool checksum = false;
        uint8_t reply = 0;
        int expected = -1;  // the image's checksum, when `checksum` and one was given
        double afterMs = 0;
    };

    double secondsAt(os::MonotonicClock::time_point t) const;
    double msSinceSent() const;
    void endOnError(int error);
    void close();
    void write(const std::string& line);
    std::string lineOf(const HeldFrame& held) const;
    void hold(const HeldFrame& held, const uint8_t* bytes);
    void came(HeldFrame::Came what, uint8_t reply, bool checksum);
    void writeHeld();
    void flush();

    std::vector<HeldFrame> held_;
    std::vector<uint8_t> heldBytes_;
    bool awaiting_ = false;  // the last frame held awaits its reply
    int expectedChecksum_ = -1;
    WireFrame lastFrame_;  // sent at sentAt_
    os::MonotonicClock::time_point sentAt_;

    // A bare FILE*: it is closed by hand, with its last write's failure kept.
    FILE* file_ = nullptr;
    std::string path_;
    std::string writeFailure_;  // how a write error ended the trace; told at the end
    os::MonotonicClock::time_point start_;
};
