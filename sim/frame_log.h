#pragma once
// What --verbose prints: each frame received, named and laid out as the console's trace
// lays it out, with the reply decided for it, so the two ends' records of a line can be
// read side by side. Directions are the console's: TX went to the controller.

#include "os/wire_frames.h"
#include "sim/frame.h"

#include <string>
#include <vector>

namespace sim {

class FrameLog {
public:
    // The lines of one frame, a line end after each; replyAfterMs holds, for each byte of
    // its reply, how long after the frame's last byte it reaches the console.
    std::string lines(const Frame& frame, const std::vector<double>& replyAfterMs);

private:
    WireFrameNamer namer_;
};

}  // namespace sim
