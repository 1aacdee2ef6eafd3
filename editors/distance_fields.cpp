#include "editors/distance_fields.h"

#include "data/step_table.h"
#include "editors/macro_records.h"
#include "editors/position_record.h"

// The lines exchange the records' text fields, which the mirrors fill.
static_assert(sizeof(MacroStepRecord::x) == POS_TEXT_SIZE &&
              sizeof(MacroStepRecord::y) == POS_TEXT_SIZE);
static_assert(sizeof(MacroStepSpeedRecord::x) == POS_TEXT_SIZE &&
              sizeof(MacroStepSpeedRecord::y) == POS_TEXT_SIZE);
static_assert(sizeof(PositionRecord::x) == POS_TEXT_SIZE &&
              sizeof(PositionRecord::y) == POS_TEXT_SIZE);

finalcut::FLineEdit* addPositionX(ConsoleDialog& dialog) {
    auto* line = dialog.addInputLine({16, 4, 25, 5}, POS_TEXT_SIZE);
    dialog.addLabel("Position ~X~:", {2, 4, 15, 5}, line);
    return line;
}

finalcut::FLineEdit* addPositionY(ConsoleDialog& dialog) {
    auto* line = dialog.addInputLine({16, 6, 25, 7}, POS_TEXT_SIZE);
    dialog.addLabel("Position ~Y~:", {2, 6, 14, 7}, line);
    return line;
}
