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

static_assert(sizeof(PortSelectionRecord) == 2);
static_assert(sizeof(ListSelectionRecord) == 2);
static_assert(sizeof(MotorSetupRecord) == 26);

extern PortSelectionRecord PortSelection;
extern ListSelectionRecord ListSelection;  // shared by the ten-row list dialogs
extern MotorSetupRecord MotorSetupData;
