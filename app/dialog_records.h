#pragma once
// The data records of the program's dialogs: plain blocks laid out in the insertion order of
// each dialog's data-carrying controls (an input line of length n takes n bytes, a cluster
// one 16-bit word). They live for the whole run, so a value typed into a dialog survives
// until its flow overwrites the record.

#include <cstdint>

#pragma pack(push, 1)

struct PortSelectionRecord {
    uint16_t index;  // 0 = COM1
};

struct ListSelectionRecord {
    uint16_t index;  // the chosen row, 0..9
};

struct MacroStepRecord {  // Same time
    char x[7];
    char y[7];
    char delay[3];
    uint16_t output;  // bit 0 set = high
};

struct PositionRecord {
    char x[7];
    char y[7];
};

struct MacroStepSpeedRecord {  // Different time
    char x[7];
    char speedX[4];
    char y[7];
    char speedY[4];
    char delay[3];
    uint16_t output;
};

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

struct GotoRecord {
    char step[4];
};

#pragma pack(pop)

static_assert(sizeof(PortSelectionRecord) == 2);
static_assert(sizeof(ListSelectionRecord) == 2);
static_assert(sizeof(MacroStepRecord) == 19);
static_assert(sizeof(PositionRecord) == 14);
static_assert(sizeof(MacroStepSpeedRecord) == 27);
static_assert(sizeof(MotorSetupRecord) == 26);
static_assert(sizeof(GotoRecord) == 4);

extern PortSelectionRecord PortSelection;
extern ListSelectionRecord ListSelection;  // shared by the ten-row list dialogs
extern MacroStepRecord MacroStepData;
extern PositionRecord PositionData;
extern MacroStepSpeedRecord MacroStepSpeedData;
extern MotorSetupRecord MotorSetupData;
extern GotoRecord GotoData;
