#pragma once
// The record of the stored-position dialog: two input lines of length 7, for the
// whole run.

#include <cstdint>

#pragma pack(push, 1)
struct PositionRecord {
    char x[7];
    char y[7];
};
#pragma pack(pop)
static_assert(sizeof(PositionRecord) == 14);

extern PositionRecord PositionData;
