#pragma once
// Config > Macro programs settings: the ten macros of up to fifty steps, edited step by step
// in the dialog of the current motion mode.

#include <memory>
#include <string>

#include "data/file_state.h"
#include "data/motor_settings.h"
#include "editors/editor_state.h"
#include "editors/macro_records.h"
#include "ui/console_dialog.h"
#include "ui/list_selection.h"

struct DialogRecords;

// What the title row is to say once the editor has closed, empty for nothing.
std::string editMacros(Project& project, EditorPosition& position, const MotorSettings& settings,
                       DialogRecords& records);

std::unique_ptr<ConsoleDialog> macroListDialog(const Project& project,
                                               const MotorSettings& settings,
                                               ListSelectionRecord& selection);
// Same time, and Different time.
std::unique_ptr<ConsoleDialog> macroStepDialog(const Project& project,
                                               const EditorPosition& position,
                                               const MotorSettings& settings,
                                               MacroStepRecord& record);
std::unique_ptr<ConsoleDialog> macroStepSpeedDialog(const Project& project,
                                                    const EditorPosition& position,
                                                    const MotorSettings& settings,
                                                    MacroStepSpeedRecord& record);
std::unique_ptr<ConsoleDialog> gotoDialog(GotoRecord& record);
