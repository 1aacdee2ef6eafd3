#include "os/wire_frames.h"

#include "os/wire.h"

#include <cstdio>

namespace {

constexpr size_t INDEX_FRAME_SIZE = 5;
constexpr size_t MOVE_FRAME_SIZE = 5;
constexpr size_t SETTINGS_FRAME_SIZE = 6;
constexpr int BLOCKS_PER_MACRO = 16;
constexpr int MACRO_COUNT = 10;
constexpr uint8_t MOVE_COMMAND_MASK = 0xFC;

const char* commandName(uint8_t command) {
    switch (command) {
    case DEV_JOG_Y_PLUS:
        return "JOG_Y+";
    case DEV_JOG_X_MINUS:
        return "JOG_X-";
    case DEV_JOG_X_PLUS:
        return "JOG_X+";
    case DEV_JOG_Y_MINUS:
        return "JOG_Y-";
    case DEV_GO_ZERO:
        return "GO_ZERO";
    case DEV_RUN_MACRO:
        return "RUN_MACRO";
    case DEV_RUN_POSITION:
        return "RUN_POSITION";
    case DEV_DOWNLOAD:
        return "DOWNLOAD";
    case DEV_STOP:
        return "STOP";
    case DEV_BUTTON_1:
        return "BUTTON_1";
    case DEV_BUTTON_2:
        return "BUTTON_2";
    case DEV_LEAVE_MANUAL:
        return "LEAVE_MANUAL";
    case DEV_SETTINGS:
        return "SETTINGS";
    default:
        return nullptr;
    }
}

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
    static const char* const modeBits[] = {"repeat",        "unipolar",       "voltage-off",
                                           "keep-position", "different-time", "full-steps"};
    std::string modes;
    for (int bit = 0; bit < 6; ++bit) {
        if (!(b[2] & (1 << bit))) continue;
        if (!modes.empty()) modes += ' ';
        modes += modeBits[bit];
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "SETTINGS_DATA speed %u mode 0x%02X (%s) steps/turn %s pwm %u/%u", b[1], b[2],
                  modes.empty() ? "none" : modes.c_str(),
                  b[3] == 1   ? "200"
                  : b[3] == 2 ? "400"
                              : "?",
                  b[4], b[5]);
    return text;
}

// Numbered from 1, as the download's progress counts them.
std::string blockName(int block) {
    const int macro = block / BLOCKS_PER_MACRO;
    return "BLOCK " + std::to_string(block + 1) + "/" + std::to_string(TABLE_BLOCK_COUNT) +
           (macro < MACRO_COUNT ? " (macro " + std::to_string(macro + 1) + ")" : " (positions)");
}

}  // namespace

WireFrame WireFrameNamer::classify(const uint8_t* bytes, size_t count) {
    WireFrame frame;
    const uint8_t after = lastCommand_;
    lastCommand_ = 0;
    if (nextBlock_ >= 0 && count == TABLE_BLOCK_SIZE) {
        frame.kind = FrameKind::Block;
        frame.block = nextBlock_;
        nextBlock_ = nextBlock_ + 1 < TABLE_BLOCK_COUNT ? nextBlock_ + 1 : -1;
        return frame;
    }
    nextBlock_ = -1;
    if (count == 1 && commandName(bytes[0])) {
        frame.kind = FrameKind::Command;
        frame.command = bytes[0];
        lastCommand_ = bytes[0];
        if (bytes[0] == DEV_DOWNLOAD) nextBlock_ = 0;
    } else if (count == MOVE_FRAME_SIZE && (bytes[0] & MOVE_COMMAND_MASK) == DEV_MOVE_REL) {
        frame.kind = FrameKind::MoveRelative;
    } else if (count == INDEX_FRAME_SIZE && (after == DEV_RUN_MACRO || after == DEV_RUN_POSITION)) {
        frame.kind = after == DEV_RUN_MACRO ? FrameKind::MacroIndex : FrameKind::PositionIndex;
        frame.index = agreedIndex(bytes, count);
    } else if (count == SETTINGS_FRAME_SIZE && after == DEV_SETTINGS) {
        frame.kind = FrameKind::SettingsData;
    }
    return frame;
}

std::string frameName(const WireFrame& frame, const uint8_t* bytes, size_t count) {
    switch (frame.kind) {
    case FrameKind::Command:
        return commandName(frame.command);
    case FrameKind::MoveRelative:
        return moveName(bytes);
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
    if (frame.kind != FrameKind::Command) return true;
    return frame.command == DEV_RUN_MACRO || frame.command == DEV_RUN_POSITION ||
           frame.command == DEV_DOWNLOAD || frame.command == DEV_SETTINGS;
}

std::string awaitedReply(const WireFrame& frame) {
    if (!replyAwaited(frame)) return {};
    switch (frame.kind) {
    case FrameKind::Command:
        switch (frame.command) {
        case DEV_RUN_MACRO:
            return "the command to run a macro";
        case DEV_RUN_POSITION:
            return "the command to go to a position";
        case DEV_DOWNLOAD:
            return "the download command";
        case DEV_SETTINGS:
            return "the settings command";
        default:
            return {};
        }
    case FrameKind::MoveRelative:
        return "the relative move";
    case FrameKind::MacroIndex:
        return awaitedIndex("macro", frame.index);
    case FrameKind::PositionIndex:
        return awaitedIndex("position", frame.index);
    case FrameKind::SettingsData:
        return "the settings";
    case FrameKind::Block:
        return "block " + std::to_string(frame.block + 1) + " of " +
               std::to_string(TABLE_BLOCK_COUNT) + " of the download";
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
        if (frame.command == DEV_RUN_MACRO || frame.command == DEV_RUN_POSITION) return true;
        return (frame.command == DEV_DOWNLOAD || frame.command == DEV_SETTINGS) && reply == DEV_ACK;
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
