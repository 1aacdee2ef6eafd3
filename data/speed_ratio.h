#pragma once
// Same time: both axes of a step start and finish together, so the controller is given the
// ratio of the two distances (as three values) and which axis is the longer one (bit 2 of
// flags) instead of two speeds.

#include <cstdint>

#include "data/step_table.h"

struct SpeedRatio {
    int16_t flag;  // 255, or 256 once the scaled ratio no longer fits 15 bits
    int16_t hi;
    int16_t lo;
};

// For a quotient q >= 1 in single precision. The single-precision roundings are part of the
// result: the controller's firmware was built against exactly these values.
SpeedRatio encodeSpeedRatio(float quotient);

// For the entry's stored magnitudes, after its direction bits are settled and before the
// delay goes into flags. With exactly one distance 0 the ratio fields keep what they had.
void applySpeedRatio(StepTable& table, int entry);
