#pragma once
// The line to the controller and what crosses it: the speed and framing, the command and
// reply bytes, and the download's blocks and pauses. The device layer, the protocol, the
// virtual controller and the benchmarks all take them from here, so the console, its
// estimates and the controller it is tested against cannot drift apart. It lies in the
// lowest layer because the device layer sets the line up.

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
constexpr uint8_t DEV_RUN_MACRO = 0x06;     // then the index five times
constexpr uint8_t DEV_RUN_POSITION = 0x07;  // then the index five times
constexpr uint8_t DEV_DOWNLOAD = 0x08;      // then the table image in TABLE_BLOCK_COUNT blocks
constexpr uint8_t DEV_STOP = 0x0B;
constexpr uint8_t DEV_BUTTON_1 = 0x0C;
constexpr uint8_t DEV_BUTTON_2 = 0x0D;
constexpr uint8_t DEV_LEAVE_MANUAL = 0x0E;
constexpr uint8_t DEV_SETTINGS = 0x13;  // then six settings bytes
constexpr uint8_t DEV_MOVE_REL = 0x40;  // + direction bits, then X and Y, high byte first

// Direction bits of DEV_MOVE_REL; a clear bit moves that axis the negative way.
constexpr uint8_t DEV_X_POSITIVE = 0x01;
constexpr uint8_t DEV_Y_POSITIVE = 0x02;

// The replies.
constexpr uint8_t DEV_ACK = 55;
constexpr uint8_t DEV_NAK = 110;  // the controller could not write its memory

// The download: DEV_DOWNLOAD, its DEV_ACK, a pause, then the image in blocks, each answered
// and followed by a pause, and at last the controller's checksum.
constexpr int TABLE_BLOCK_SIZE = 32;
constexpr int TABLE_BLOCK_COUNT = 168;
constexpr int ACKNOWLEDGE_PAUSE_MS = 10;
constexpr int BLOCK_PAUSE_MS = 2;  // the controller writes each block to its memory
