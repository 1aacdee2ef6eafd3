/*
 * Builds a frame's JSON object piece by piece in a fixed field order; the index and the incomplete
 * mark appear only where they apply.
 */
#include "sim/transcript.h"

#include <cstdio>

namespace sim {
namespace {

// The leading comma needs a field before it; an empty vector gives [].
void appendBytes(std::string& line, const char* name, const std::vector<uint8_t>& bytes) {
    line += ",\"";
    line += name;
    line += "\":[";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) line += ',';
        line += std::to_string(bytes[i]);
    }
    line += ']';
}

}  // namespace

std::string transcriptLine(const Frame& frame) {
    char time[32];
    // Six decimals keep microseconds, as in 0.104213.
    std::snprintf(time, sizeof time, "%.6f", frame.time);
    std::string line = std::string("{\"t\":") + time + ",\"kind\":\"" + frame.kind + "\"";
    if (frame.index >= 0) line += ",\"index\":" + std::to_string(frame.index);
    appendBytes(line, "bytes", frame.bytes);
    appendBytes(line, "reply", frame.reply);
    if (!frame.complete) line += ",\"complete\":false";
    return line + "}";
}

}  // namespace sim
