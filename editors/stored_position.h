#pragma once
// A stored position as typed into the position dialog: read, checked, stored, and loaded
// back from the table's mirrors.

#include <cstdint>
#include "data/file_state.h"

#include "editors/position_record.h"
#include "os/result.h"

struct PositionValues {
    int32_t x = 0;
    int32_t y = 0;
};

PositionValues readPosition(const PositionRecord& record);

// Ok when both coordinates are good; otherwise the detail is the message of the first out of
// 0..65535.
Status positionRefusal(const PositionValues& position);

// Stored position 0..9: its targets and mirrors; nothing else of the entry changes.
void storePositionValues(Project& project, int position, const PositionValues& values);
void loadPosition(const StepTable& table, PositionRecord& record, int position);
