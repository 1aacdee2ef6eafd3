#pragma once
// The record of the ten-row list dialogs (macros, stored positions, the stored-item start):
// one record for all of them, so the row chosen in one is proposed by the next.

#include <cstdint>

#pragma pack(push, 1)
struct ListSelectionRecord {
    uint16_t index;  // the chosen row, 0..9
};
#pragma pack(pop)
static_assert(sizeof(ListSelectionRecord) == 2);

extern ListSelectionRecord ListSelection;
