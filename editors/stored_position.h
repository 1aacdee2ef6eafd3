#pragma once
// A stored position as typed into the position dialog: read, checked, stored, and loaded
// back from the table's mirrors.

#include <cstdint>
#include "data/file_state.h"

#include "editors/position_record.h"

struct PositionValues {
    int32_t x = 0;
    int32_t y = 0;
};

PositionValues readPosition(const PositionRecord& record);

// The message of the first coordinate out of 0..65535, or null when both are good.
const char* positionRefusal(const PositionValues& position);

// Stored position 0..9: its targets and mirrors; nothing else of the entry changes.
void storePositionValues(Project& project, int position, const PositionValues& values);
void loadPosition(const StepTable& table, PositionRecord& record, int position);
