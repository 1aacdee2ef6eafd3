#pragma once
// The step table as the controller's memory holds it: ten macro areas and the stored
// positions, 5376 bytes, in the layout of the motion mode.

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "os/wire.h"

#include <array>
#include <cstdint>

constexpr int TABLE_ENTRY_SIZE = 8;
constexpr int MACRO_AREA_SIZE = MACRO_AREA_BLOCKS * TABLE_BLOCK_SIZE;  // 512
constexpr int MACRO_LENGTH_OFFSET = 400;  // in a macro area: the length, eight times
constexpr int MACRO_LENGTH_REPEATS = 8;
constexpr int OUTPUT_LINE_OFFSET = 416;  // in a macro area: one byte per step
constexpr int POSITION_AREA_OFFSET = MACRO_COUNT * MACRO_AREA_SIZE;          // 5120
constexpr int POSITION_AREA_SIZE = POSITION_AREA_BLOCKS * TABLE_BLOCK_SIZE;  // 256
constexpr int TABLE_IMAGE_SIZE = POSITION_AREA_OFFSET + POSITION_AREA_SIZE;  // 5376

static_assert(MACRO_COUNT == TABLE_MACRO_COUNT, "the controller holds every macro of a table");
static_assert(TABLE_BLOCK_COUNT * TABLE_BLOCK_SIZE == TABLE_IMAGE_SIZE,
              "the download carries the image whole");

constexpr uint8_t IMAGE_FILL = 0xFF;  // whatever the layout leaves unused

using TableImage = std::array<uint8_t, TABLE_IMAGE_SIZE>;

// Reads macro steps 0..499 and positions 500..509 only; every macro goes with all
// fifty steps, whatever its length.
TableImage tableImage(const StepTable& table, MotionMode mode);

// The 8-bit sum of every image byte, the fill included: what the controller answers.
uint8_t tableChecksum(const TableImage& image);
