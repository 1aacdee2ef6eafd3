#include "os/wire_frames.h"

#include "os/wire.h"

#include <cstdio>

namespace {

unsigned word(const uint8_t* bytes) { return unsigned(bytes[0]) << 8 | bytes[1]; }

std::string moveName(const uint8_t* bytes) {
    const unsigned x = word(bytes + 1);
    const unsigned y = word(bytes + 3);
    const bool xPlus = bytes[0] & DEV_X_POSITIVE;
    const bool yPlus = bytes[0] & DEV_Y_POSITIVE;
    // The directions of the axes that move; both when neither does.
    std::string name = "MOVE_REL";
    if (x || !y) name += xPlus ? " X+" : " X-";
    if (y || !x) name += yPlus ? " Y+" : " Y-";
    return name + " " + std::to_string(x) + " " + std::to_string(y);
}

int agreedIndex(const uint8_t* bytes, size_t count) {
    for (size_t i = 1; i < count; ++i)
        if (bytes[i] != bytes[0]) return -1;
    return bytes[0];
}

std::string indexName(const char* name, const char* item, int index) {
    if (index < 0) return std::string(name) + " (the five bytes differ)";
    return std::string(name) + " " + std::to_string(index) + " (" + item + " " +
           std::to_string(index + 1) + ")";
}

std::string awaitedIndex(const char* item, int index) {
    if (index < 0) return std::string("the ") + item + "'s index";
    return std::string("the index of ") + item + " " + std::to_string(index + 1);
}

std::string settingsName(const uint8_t* b) {
    std::string modes;
    for (const ModeBit& mode : MODE_BITS) {
        if (!(b[2] & mode.bit)) continue;
        if (!modes.empty()) modes += ' ';
        modes += mode.name;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "SETTINGS_DATA speed %u mode 0x%02X (%s) steps/turn %s pwm %u/%u", b[1], b[2],
                  modes.empty() ? "none" : modes.c_str(),
                  b[3] == STEPS_PER_TURN_200   ? "200"
                  : b[3] == STEPS_PER_TURN_400 ? "400"
                                               : "?",
                  b[4], b[5]);
    return text;
}

// The data frames after a command.
FrameKind dataKind(uint8_t command) {
    switch (command) {
    case DEV_RUN_MACRO:
        return FrameKind::MacroIndex;
    case DEV_RUN_POSITION:
        return FrameKind::PositionIndex;
    case DEV_SETTINGS:
        return FrameKind::SettingsData;
    case DEV_DOWNLOAD:
        return FrameKind::Block;
    default:
        return FrameKind::Unknown;
    }
}

// Numbered from 1, as the download's progress counts them.
std::string blockName(int block) {
    const int macro = block / MACRO_AREA_BLOCKS;
    return "BLOCK " + std::to_string(block + 1) + "/" + std::to_string(TABLE_BLOCK_COUNT) +
           (macro < TABLE_MACRO_COUNT ? " (macro " + std::to_string(macro + 1) + ")"
                                      : " (positions)");
}

}  // namespace

WireFrame WireFrameNamer::classify(const uint8_t* bytes, size_t count) {
    WireFrame frame;
    const WireCommand* dataOf = dataOf_;
    dataOf_ = nullptr;
    if (dataOf && count == size_t(dataOf->dataSize)) {
        frame.kind = dataKind(dataOf->byte);
        if (frame.kind == FrameKind::Block) frame.block = nextData_;
        if (frame.kind == FrameKind::MacroIndex || frame.kind == FrameKind::PositionIndex)
            frame.index = agreedIndex(bytes, count);
        if (++nextData_ < dataOf->dataFrames) dataOf_ = dataOf;
        return frame;
    }
    const WireCommand* command = count ? wireCommand(bytes[0]) : nullptr;
    if (command && count == size_t(command->frameSize)) {
        frame.kind = FrameKind::Command;
        frame.command = command;
        if (command->dataFrames) {
            dataOf_ = command;
            nextData_ = 0;
        }
    }
    return frame;
}

std::string frameName(const WireFrame& frame, const uint8_t* bytes, size_t count) {
    switch (frame.kind) {
    case FrameKind::Command:
        return frame.command->byte == DEV_MOVE_REL ? moveName(bytes) : frame.command->name;
    case FrameKind::MacroIndex:
        return indexName("MACRO_INDEX", "macro", frame.index);
    case FrameKind::PositionIndex:
        return indexName("POSITION_INDEX", "position", frame.index);
    case FrameKind::SettingsData:
        return settingsName(bytes);
    case FrameKind::Block:
        return blockName(frame.block);
    case FrameKind::Unknown:
        break;
    }
    return count == 1 ? "UNKNOWN" : "DATA " + std::to_string(count) + " bytes";
}

bool replyAwaited(const WireFrame& frame) {
    return frame.kind != FrameKind::Command || frame.command->reply != NO_REPLY;
}

std::string awaitedReply(const WireFrame& frame) {
    switch (frame.kind) {
    case FrameKind::Command:
        return frame.command->awaited ? frame.command->awaited : "";
    case FrameKind::MacroIndex:
        return awaitedIndex("macro", frame.index);
    case FrameKind::PositionIndex:
        return awaitedIndex("position", frame.index);
    case FrameKind::SettingsData:
        return "the settings";
    case FrameKind::Block:
        return "block " + std::to_string(frame.block + 1) + " of " +
               std::to_string(TABLE_BLOCK_COUNT);
    case FrameKind::Unknown:
        break;
    }
    return "what was sent";
}

bool checksumFollows(const WireFrame& frame) {
    return frame.kind == FrameKind::Block && frame.block == TABLE_BLOCK_COUNT - 1;
}

bool exchangeGoesOn(const WireFrame& frame, uint8_t reply) {
    switch (frame.kind) {
    case FrameKind::Command:
        return dataFollow(*frame.command, reply);
    case FrameKind::Block:
        return reply != DEV_NAK;
    default:
        return false;
    }
}

std::string frameTraceLine(double seconds, const std::string& what, const std::string& outcome,
                           const uint8_t* bytes, size_t count) {
    char time[24];
    std::snprintf(time, sizeof time, "%11.6f  ", seconds);
    std::string line = time + what;
    if (!outcome.empty()) line += "  " + outcome;
    if (count) line += "  |";
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        line += ' ';
        line += digits[bytes[i] >> 4];
        line += digits[bytes[i] & 0xF];
    }
    return line;
}

std::string replyOutcome(uint8_t reply, double afterMs, const char* name) {
    char text[64];
    std::snprintf(text, sizeof text, "RX %s%s0x%02X after %.1f ms", name ? name : "",
                  name ? " " : "", reply, afterMs);
    return text;
}
