#pragma once
// The controller's command set: the bytes the console sends and the replies it expects.

#include <cstdint>

constexpr uint8_t DEV_JOG_Y_PLUS = 0x01;
constexpr uint8_t DEV_JOG_X_MINUS = 0x02;
constexpr uint8_t DEV_JOG_X_PLUS = 0x03;
constexpr uint8_t DEV_JOG_Y_MINUS = 0x04;
constexpr uint8_t DEV_GO_ZERO = 0x05;
constexpr uint8_t DEV_RUN_MACRO = 0x06;     // then the index five times
constexpr uint8_t DEV_RUN_POSITION = 0x07;  // then the index five times
constexpr uint8_t DEV_DOWNLOAD = 0x08;      // then the table image in 32-byte blocks
constexpr uint8_t DEV_STOP = 0x0B;
constexpr uint8_t DEV_BUTTON_1 = 0x0C;
constexpr uint8_t DEV_BUTTON_2 = 0x0D;
constexpr uint8_t DEV_LEAVE_MANUAL = 0x0E;
constexpr uint8_t DEV_SETTINGS = 0x13;  // then six settings bytes
constexpr uint8_t DEV_MOVE_REL = 0x40;  // + direction bits, then X and Y, high byte first

// Direction bits of DEV_MOVE_REL; a clear bit moves that axis the negative way.
constexpr uint8_t DEV_X_POSITIVE = 0x01;
constexpr uint8_t DEV_Y_POSITIVE = 0x02;

constexpr uint8_t DEV_ACK = 55;
constexpr uint8_t DEV_NAK = 110;  // the controller could not write its memory
