/*
 * Formats a received frame as trace lines: one for the frame with the outcome of its first reply
 * byte, then one for each further reply byte.
 */
#include "sim/frame_log.h"

namespace sim {

// replyAfterMs needs an entry for each reply byte, because at() throws when one is missing.
std::string FrameLog::lines(const Frame& frame, const std::vector<double>& replyAfterMs) {
    const WireFrame named = namer_.classify(frame.bytes.data(), frame.bytes.size());
    const std::string what = "TX " + frameName(named, frame.bytes.data(), frame.bytes.size());
    std::string outcome;
    if (!frame.complete)
        outcome = "incomplete: the console stopped sending";
    else if (frame.reply.empty())
        outcome = replyAwaited(named) ? "no reply" : "";
    else
        outcome = replyOutcome(frame.reply[0], replyAfterMs.at(0));
    std::string text =
        frameTraceLine(frame.time, what, outcome, frame.bytes.data(), frame.bytes.size()) + "\n";
    // A further reply is the checksum after the last block.
    const char* name = checksumFollows(named) ? "CHECKSUM" : nullptr;
    for (size_t i = 1; i < frame.reply.size(); ++i) {
        const uint8_t byte = frame.reply[i];
        // Delays are in milliseconds and times in seconds: 250 ms after 2 s is stamped 2.25.
        text += frameTraceLine(frame.time + replyAfterMs.at(i) / 1000,
                               replyOutcome(byte, replyAfterMs.at(i), name), {}, &byte, 1) +
                "\n";
    }
    return text;
}

}  // namespace sim
