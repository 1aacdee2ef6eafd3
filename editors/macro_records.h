#pragma once
// The records of the macro editor's dialogs: each field is bound to its control as the
// control is added.

#include <cstdint>

#include "data/step_table.h"

struct MacroStepRecord {  // Same time
    char x[POS_TEXT_SIZE];
    char y[POS_TEXT_SIZE];
    char delay[DELAY_TEXT_SIZE];
    uint16_t output;  // bit 0 set = high
};

struct MacroStepSpeedRecord {  // Different time
    char x[POS_TEXT_SIZE];
    char speedX[SPEED_TEXT_SIZE];
    char y[POS_TEXT_SIZE];
    char speedY[SPEED_TEXT_SIZE];
    char delay[DELAY_TEXT_SIZE];
    uint16_t output;
};

struct GotoRecord {
    char step[4];
};
