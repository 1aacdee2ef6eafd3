#pragma once
// What the title row says of a stored item the controller has accepted: how long a macro
// has left by the path view's estimate, or, for a position, whose run depends on where the
// machine stands, how long ago it started.

#include <cstdint>
#include <string>

#include "data/motor_settings.h"
#include "data/step_table.h"

struct StartedItem {
    bool macro = true;
    int index = 0;              // 0..9
    int64_t estimateUnits = 0;  // of 200 us; macros only
    bool repeats = false;       // the settings repeat macros: no end to count down to
    bool estimated = true;      // false: the table the controller runs is not known
};

// "Macro 3", "Position 10": an item as the screen numbers it, from its index 0..9.
std::string storedItemName(bool macro, int index);

StartedItem startedMacro(const StepTable& table, const MotorSettings& settings, int macro);
StartedItem startedPosition(int position);

// Empty once a macro's estimate has run out.
std::string runMonitorText(const StartedItem& item, int64_t elapsedMs);
