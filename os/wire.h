#pragma once
// The line to the controller and what crosses it: the speed and framing, each command with
// its frame and reply, the settings bytes, and the download's blocks and pauses. The device
// layer, the protocol, its trace, the virtual controller and the benchmarks all take them
// from here, so the console, its estimates and the controller it is tested against cannot
// drift apart. It lies in the lowest layer because the device layer sets the line up.

#include <termios.h>

#include <cstdint>

// 9600 baud, 8 data bits, no parity, 1 stop bit.
constexpr int LINE_BAUD = 9600;
constexpr speed_t LINE_SPEED = B9600;  // LINE_BAUD as termios names it
constexpr int LINE_DATA_BITS = 8;
constexpr tcflag_t LINE_CHARACTER_SIZE = CS8;               // LINE_DATA_BITS as termios names it
constexpr int LINE_BITS_PER_BYTE = 1 + LINE_DATA_BITS + 1;  // with the start and stop bits
constexpr const char LINE_FRAMING[] = "9600 8N1";           // for the trace and messages
constexpr double LINE_BYTE_SECONDS = double(LINE_BITS_PER_BYTE) / LINE_BAUD;  // about 1.04 ms
constexpr long LINE_BYTE_NANOSECONDS = LINE_BITS_PER_BYTE * 1'000'000'000L / LINE_BAUD;

// The commands.
constexpr uint8_t DEV_JOG_Y_PLUS = 0x01;
constexpr uint8_t DEV_JOG_X_MINUS = 0x02;
constexpr uint8_t DEV_JOG_X_PLUS = 0x03;
constexpr uint8_t DEV_JOG_Y_MINUS = 0x04;
constexpr uint8_t DEV_GO_ZERO = 0x05;
constexpr uint8_t DEV_RUN_MACRO = 0x06;     // then the index INDEX_FRAME_SIZE times
constexpr uint8_t DEV_RUN_POSITION = 0x07;  // then the index INDEX_FRAME_SIZE times
constexpr uint8_t DEV_DOWNLOAD = 0x08;      // then the table image in TABLE_BLOCK_COUNT blocks
constexpr uint8_t DEV_STOP = 0x0B;
constexpr uint8_t DEV_BUTTON_1 = 0x0C;
constexpr uint8_t DEV_BUTTON_2 = 0x0D;
constexpr uint8_t DEV_LEAVE_MANUAL = 0x0E;
constexpr uint8_t DEV_SETTINGS = 0x13;  // then the SETTINGS_DATA_SIZE settings bytes
constexpr uint8_t DEV_MOVE_REL = 0x40;  // + direction bits, then X and Y, high byte first

// Direction bits of DEV_MOVE_REL; a clear bit moves that axis the negative way.
constexpr uint8_t DEV_X_POSITIVE = 0x01;
constexpr uint8_t DEV_Y_POSITIVE = 0x02;

// The replies.
constexpr uint8_t DEV_ACK = 55;
constexpr uint8_t DEV_NAK = 110;  // the controller could not write its memory
constexpr int NO_REPLY = -1;      // in the command table: the controller answers nothing

// The frames' sizes.
constexpr int MOVE_FRAME_SIZE = 5;     // DEV_MOVE_REL with its bits, then two distances
constexpr int INDEX_FRAME_SIZE = 5;    // a stored item's index, this many times over
constexpr int SETTINGS_DATA_SIZE = 6;  // the bytes after DEV_SETTINGS

// The download: DEV_DOWNLOAD, its DEV_ACK, a pause, then the image in blocks, each answered
// and followed by a pause, and at last the controller's checksum. The image holds the ten
// macros' areas, then the stored positions' area.
constexpr int TABLE_BLOCK_SIZE = 32;
constexpr int TABLE_MACRO_COUNT = 10;
constexpr int MACRO_AREA_BLOCKS = 16;    // 512 bytes
constexpr int POSITION_AREA_BLOCKS = 8;  // 256 bytes
constexpr int TABLE_BLOCK_COUNT =
    TABLE_MACRO_COUNT * MACRO_AREA_BLOCKS + POSITION_AREA_BLOCKS;  // 168
constexpr int ACKNOWLEDGE_PAUSE_MS = 10;
constexpr int BLOCK_PAUSE_MS = 2;  // the controller writes each block to its memory

// When a command's data go out: never, only after its DEV_ACK, or after any reply (a stored
// item's index: only silence stops it).
enum class DataAfter : uint8_t { Never, Ack, AnyReply };

// One command as the controller takes it. The console, its trace and the virtual
// controller read the frames and replies from here.
struct WireCommand {
    uint8_t byte;
    uint8_t parameterBits;  // low bits the byte carries (DEV_MOVE_REL's directions)
    const char* name;       // as the trace shows it
    int frameSize;          // the command's own frame, its byte included
    int reply;              // what a working controller answers to it, or NO_REPLY
    const char* awaited;    // its reply, for a message about one that never came
    DataAfter dataAfter;
    int dataSize;    // each data frame; a working controller answers each with DEV_ACK
    int dataFrames;  // how many follow
};

constexpr WireCommand WIRE_COMMANDS[] = {
    {DEV_JOG_Y_PLUS, 0, "JOG_Y+", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_JOG_X_MINUS, 0, "JOG_X-", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_JOG_X_PLUS, 0, "JOG_X+", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_JOG_Y_MINUS, 0, "JOG_Y-", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_GO_ZERO, 0, "GO_ZERO", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_RUN_MACRO, 0, "RUN_MACRO", 1, DEV_ACK, "the command to run a macro", DataAfter::AnyReply,
     INDEX_FRAME_SIZE, 1},
    {DEV_RUN_POSITION, 0, "RUN_POSITION", 1, DEV_ACK, "the command to go to a position",
     DataAfter::AnyReply, INDEX_FRAME_SIZE, 1},
    {DEV_DOWNLOAD, 0, "DOWNLOAD", 1, DEV_ACK, "the download command", DataAfter::Ack,
     TABLE_BLOCK_SIZE, TABLE_BLOCK_COUNT},
    {DEV_STOP, 0, "STOP", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_BUTTON_1, 0, "BUTTON_1", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_BUTTON_2, 0, "BUTTON_2", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_LEAVE_MANUAL, 0, "LEAVE_MANUAL", 1, NO_REPLY, nullptr, DataAfter::Never, 0, 0},
    {DEV_SETTINGS, 0, "SETTINGS", 1, DEV_ACK, "the settings command", DataAfter::Ack,
     SETTINGS_DATA_SIZE, 1},
    {DEV_MOVE_REL, DEV_X_POSITIVE | DEV_Y_POSITIVE, "MOVE_REL", MOVE_FRAME_SIZE, DEV_ACK,
     "the relative move", DataAfter::Never, 0, 0},
};

// The command a frame's first byte opens; nullptr for a byte that opens none.
constexpr const WireCommand* wireCommand(uint8_t byte) {
    for (const WireCommand& command : WIRE_COMMANDS)
        if ((byte & ~command.parameterBits) == command.byte) return &command;
    return nullptr;
}

constexpr bool eachByteOpensOneCommand() {
    for (const WireCommand& command : WIRE_COMMANDS)
        if (wireCommand(command.byte) != &command ||
            wireCommand(command.byte | command.parameterBits) != &command)
            return false;
    return true;
}
static_assert(eachByteOpensOneCommand(), "two commands of the table share a byte");

// Whether the command's data go out after this reply to it.
constexpr bool dataFollow(const WireCommand& command, uint8_t reply) {
    return command.dataAfter == DataAfter::AnyReply ||
           (command.dataAfter == DataAfter::Ack && reply == DEV_ACK);
}

// The settings bytes: a 0, the step speed, the mode, the steps per turn, the PWM's high and
// low times. The mode byte has a bit for each choice of the motor setup; the trace names
// them as below.
constexpr uint8_t MODE_REPEAT = 0x01;
constexpr uint8_t MODE_UNIPOLAR = 0x02;
constexpr uint8_t MODE_VOLTAGE_OFF = 0x04;     // at the end of a macro
constexpr uint8_t MODE_KEEP_POSITION = 0x08;   // after a reset
constexpr uint8_t MODE_DIFFERENT_TIME = 0x10;  // the motion mode
constexpr uint8_t MODE_FULL_STEPS = 0x20;

struct ModeBit {
    uint8_t bit;
    const char* name;
};

constexpr ModeBit MODE_BITS[] = {
    {MODE_REPEAT, "repeat"},
    {MODE_UNIPOLAR, "unipolar"},
    {MODE_VOLTAGE_OFF, "voltage-off"},
    {MODE_KEEP_POSITION, "keep-position"},
    {MODE_DIFFERENT_TIME, "different-time"},
    {MODE_FULL_STEPS, "full-steps"},
};

// The steps-per-turn byte.
constexpr uint8_t STEPS_PER_TURN_200 = 1;
constexpr uint8_t STEPS_PER_TURN_400 = 2;
