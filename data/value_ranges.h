#pragma once
// What the editors let the operator store, and so all that a file may bring in: the dialogs
// that refuse a value and the readers that refuse a file take their ranges from here.

#include <cstdint>
#include <string>

#include "data/step_table.h"

struct ValueRange {
    int32_t low;
    int32_t high;

    constexpr bool holds(int32_t value) const { return value >= low && value <= high; }
};

// "low..high", for a message.
std::string rangeText(const ValueRange& range);

// The controller's times, in units of 200 us: a macro step's speeds, the Setup dialog's timings.
constexpr ValueRange TIME_RANGE{1, 250};

// A macro step's.
constexpr ValueRange DISTANCE_RANGE{-65535, 65535};  // either sign
constexpr ValueRange SPEED_RANGE = TIME_RANGE;
constexpr ValueRange DELAY_RANGE{0, 30};  // seconds; bits 3..7 of flags hold it
constexpr ValueRange OUTPUT_RANGE{0, 1};
constexpr ValueRange MACRO_LENGTH_RANGE{1, MACRO_STEP_COUNT};

// A stored position's targets.
constexpr ValueRange POSITION_RANGE{0, 65535};

// The Setup dialog's timings; only PWM low may be 0.
constexpr ValueRange STEP_SPEED_RANGE = TIME_RANGE;
constexpr ValueRange PWM_HIGH_RANGE = TIME_RANGE;
constexpr ValueRange PWM_LOW_RANGE{0, TIME_RANGE.high};
