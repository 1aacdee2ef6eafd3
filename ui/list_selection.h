#pragma once
// The record of the ten-row list dialogs (macros, stored positions, the stored-item start).

#include <cstdint>

struct ListSelectionRecord {
    uint16_t index;  // the chosen row, 0..9
};
