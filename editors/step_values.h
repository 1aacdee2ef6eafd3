#pragma once
// A macro step as typed into either step dialog: read, checked, stored into the step table,
// and loaded back from the table's mirrors.

#include <cstdint>
#include "data/file_state.h"

#include "editors/macro_records.h"
#include "os/result.h"

struct StepValues {
    int32_t x = 0;  // signed distances
    int32_t y = 0;
    bool withSpeeds = false;  // Different time: each axis has its own speed
    int16_t speedX = 0;
    int16_t speedY = 0;
    int16_t delay = 0;
    uint16_t output = 0;  // 0 low, 1 high
};

StepValues readStep(const MacroStepRecord& record);
StepValues readStep(const MacroStepSpeedRecord& record);

// Ok when the step can be stored; otherwise the detail is the message of the first value out
// of its range.
Status stepRefusal(const StepValues& step);

// Writes the step into the entry, numbers and mirrors together, and marks the table edited.
// Same time derives the leading axis and the speed ratio; Different time keeps the speeds.
void storeStep(Project& project, int entry, const StepValues& step);

// The dialog opens on the mirrors, signs included, never on the magnitudes.
void loadStep(const StepTable& table, MacroStepRecord& record, int entry);
void loadStep(const StepTable& table, MacroStepSpeedRecord& record, int entry);
