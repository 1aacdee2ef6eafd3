#pragma once
// Config > Macro programs settings: the ten macros of up to fifty steps, edited step by step
// in the dialog of the current motion mode.

#include <memory>

#include "editors/macro_records.h"
#include "ui/console_dialog.h"
#include "ui/list_selection.h"

struct DialogRecords;

void editMacros(DialogRecords& records);

std::unique_ptr<ConsoleDialog> macroListDialog(ListSelectionRecord& selection);
std::unique_ptr<ConsoleDialog> macroStepDialog(MacroStepRecord& record);            // Same time
std::unique_ptr<ConsoleDialog> macroStepSpeedDialog(MacroStepSpeedRecord& record);  // Different
std::unique_ptr<ConsoleDialog> gotoDialog(GotoRecord& record);
