#pragma once
// Config > Macro programs settings: the ten macros of up to fifty steps, edited step by step
// in the dialog of the current motion mode.

#include <memory>

#include "editors/editor_state.h"
#include "ui/console_dialog.h"

void editMacros(EditorPosition& position);

std::unique_ptr<ConsoleDialog> macroListDialog();
std::unique_ptr<ConsoleDialog> macroStepDialog(const EditorPosition& position);  // Same time
std::unique_ptr<ConsoleDialog> macroStepSpeedDialog(
    const EditorPosition& position);  // Different time
std::unique_ptr<ConsoleDialog> gotoDialog();
