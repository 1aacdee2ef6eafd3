#pragma once
// A stand-in for the motor controller on a pseudo-terminal, answering in a background
// thread. Everything here may be called from any thread.

#include "sim/frame.h"
#include "sim/misbehaviour.h"

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct ControllerOptions {
    // Both directions take the line's time (os/wire.h), about 1.04 ms a byte: the
    // controller acts on a byte when it has crossed, and so does the console on a reply.
    bool pacing = true;
    int latencyMs = 0;           // every reply held back this long, as by a USB adapter
    std::string linkPath;        // a symbolic link to the device, removed at the end
    std::string transcriptPath;  // JSON lines, one per frame received
    int verboseFd = -1;  // when set, each frame is written there as the console's trace has it
    Misbehaviour misbehaviour;
};

class VirtualController {
public:
    explicit VirtualController(ControllerOptions options = {});
    // Stops the thread, closes the pseudo-terminal and removes the link.
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    // Opens the pseudo-terminal and starts answering; on failure failure() says why.
    bool start();
    const std::string& failure() const;

    std::string slavePath() const;
    // Returns "" or why the link could not be made; it follows replugs.
    std::string makeLink(const std::string& path);

    // The line settings the console has put on the device; none while it is unplugged.
    std::optional<termios> lineSettings() const;
    std::vector<ReceivedByte> receivedBytes() const;
    std::vector<Frame> frames() const;
    Position position() const;
    std::vector<uint8_t> lastSettings() const;  // empty until six settings bytes came
    std::vector<uint8_t> lastTable() const;     // empty until a whole image came

    // True once that many have been received, false after timeoutMs.
    bool waitForBytes(size_t count, int timeoutMs) const;
    bool waitForFrames(size_t count, int timeoutMs) const;
    // The same for the reply bytes handed to the console.
    bool waitForSent(size_t count, int timeoutMs) const;

    Misbehaviour misbehaviour() const;
    void setMisbehaviour(const Misbehaviour& misbehaviour);

    // Closes the pseudo-terminal: to the console the device vanishes.
    void unplug();
    // A new pseudo-terminal, perhaps under another path; the link is pointed at it.
    bool replug();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
