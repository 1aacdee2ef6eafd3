#pragma once
// The records of the macro editor's dialogs, laid out in the insertion order of each
// dialog's data-carrying controls (an input line of length n takes n bytes, a cluster one
// 16-bit word). They live for the whole run, so a value typed into a dialog survives until
// its flow overwrites the record.

#include <cstdint>

#pragma pack(push, 1)

struct MacroStepRecord {  // Same time
    char x[7];
    char y[7];
    char delay[3];
    uint16_t output;  // bit 0 set = high
};

struct MacroStepSpeedRecord {  // Different time
    char x[7];
    char speedX[4];
    char y[7];
    char speedY[4];
    char delay[3];
    uint16_t output;
};

struct GotoRecord {
    char step[4];
};

#pragma pack(pop)

static_assert(sizeof(MacroStepRecord) == 19);
static_assert(sizeof(MacroStepSpeedRecord) == 27);
static_assert(sizeof(GotoRecord) == 4);

extern MacroStepRecord MacroStepData;
extern MacroStepSpeedRecord MacroStepSpeedData;
extern GotoRecord GotoData;
