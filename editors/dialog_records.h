#pragma once
// The records of the dialogs whose values outlive one opening: one object, held by the
// application for the whole run and handed to the flows that run those dialogs. A value
// typed into a dialog survives until its flow overwrites the record.

#include "editors/macro_records.h"
#include "editors/motor_setup_record.h"
#include "editors/position_record.h"
#include "ui/list_selection.h"

struct DialogRecords {
    // One for all ten-row lists, so the row chosen in one is proposed by the next.
    ListSelectionRecord ListSelection{};
    MacroStepRecord MacroStepData{};
    PositionRecord PositionData{};
    MacroStepSpeedRecord MacroStepSpeedData{};
    MotorSetupRecord MotorSetupData{};
    GotoRecord GotoData{};
};
