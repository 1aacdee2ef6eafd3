#pragma once
// The record of the motor setup dialog: three input lines of length 4, then one 16-bit
// word per cluster.

#include <cstdint>

struct MotorSetupRecord {
    char stepSpeed[4];
    char pwmHigh[4];
    char pwmLow[4];
    uint16_t endOfMacro;
    uint16_t afterReset;
    uint16_t periodicity;
    uint16_t motorType;
    uint16_t stepsPerTurn;
    uint16_t motionMode;
    uint16_t stepMode;
};
