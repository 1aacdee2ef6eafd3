#pragma once
// The record of the motor setup dialog: three input lines of length 4, then one 16-bit
// word per cluster, in the dialog's insertion order.

#include <cstdint>

#pragma pack(push, 1)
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
#pragma pack(pop)
static_assert(sizeof(MotorSetupRecord) == 26);

extern MotorSetupRecord MotorSetupData;
