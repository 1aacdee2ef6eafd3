#pragma once
// The controller's side of a pseudo-terminal, played from a script: wait for so many
// bytes from the driver, send a reply, and so on. It keeps what it received, with times.

#include "os/clock.h"
#include "sim/pseudo_terminal.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct ScriptStep {
    size_t bytes;                // how many more bytes to await
    std::vector<uint8_t> reply;  // then sent back; empty for silence
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(std::vector<ScriptStep> script);
    ~ScriptedPeer();

    const std::string& path() const { return pty_.slavePath(); }

    // Bytes outside the script, as if left over from an earlier exchange; waiting to be
    // read when it returns.
    void putOnLine(const std::vector<uint8_t>& bytes);

    // Ends the script; from then on the records below are complete.
    void finish();
    std::vector<uint8_t> received() const;
    // From the reply of step to the next byte received, in milliseconds.
    double pauseAfterReply(size_t step) const;

private:
    void run();
    void play();
    // Returns false when told to stop, or when nothing came within timeoutMs.
    bool await(int timeoutMs);
    void take();

    std::vector<ScriptStep> script_;
    sim::PseudoTerminal pty_;
    int stop_ = -1;
    std::vector<std::pair<os::MonotonicClock::time_point, uint8_t>> received_;
    std::vector<os::MonotonicClock::time_point> replyTimes_;
    std::thread thread_;
};
