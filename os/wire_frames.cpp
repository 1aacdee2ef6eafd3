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

// Each command byte, and what its reply is, for a message about one that never came
// (nullptr: the controller does not answer it).
struct CommandText {
    uint8_t byte;
    const char* name;
    const char* awaited;
};

constexpr CommandText COMMANDS[] = {
    {DEV_JOG_Y_PLUS, "JOG_Y+", nullptr},
    {DEV_JOG_X_MINUS, "JOG_X-", nullptr},
    {DEV_JOG_X_PLUS, "JOG_X+", nullptr},
    {DEV_JOG_Y_MINUS, "JOG_Y-", nullptr},
    {DEV_GO_ZERO, "GO_ZERO", nullptr},
    {DEV_RUN_MACRO, "RUN_MACRO", "the command to run a macro"},
    {DEV_RUN_POSITION, "RUN_POSITION", "the command to go to a position"},
    {DEV_DOWNLOAD, "DOWNLOAD", "the download command"},
    {DEV_STOP, "STOP", nullptr},
    {DEV_BUTTON_1, "BUTTON_1", nullptr},
    {DEV_BUTTON_2, "BUTTON_2", nullptr},
    {DEV_LEAVE_MANUAL, "LEAVE_MANUAL", nullptr},
    {DEV_SETTINGS, "SETTINGS", "the settings command"},
};

const CommandText* commandText(uint8_t byte) {
    for (const CommandText& command : COMMANDS)
        if (command.byte == byte) return &command;
    return nullptr;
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
    if (count == 1 && commandText(bytes[0])) {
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
        return commandText(frame.command)->name;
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
    return frame.kind != FrameKind::Command || commandText(frame.command)->awaited;
}

std::string awaitedReply(const WireFrame& frame) {
    switch (frame.kind) {
    case FrameKind::Command: {
        const char* awaited = commandText(frame.command)->awaited;
        return awaited ? awaited : "";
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
