#pragma once
// The record of the stored-position dialog.

#include "data/step_table.h"

struct PositionRecord {
    char x[POS_TEXT_SIZE];
    char y[POS_TEXT_SIZE];
};
