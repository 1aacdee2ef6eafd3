#pragma once
// Config > Macro programs settings: the ten macros of up to fifty steps, edited step by step
// in the dialog of the current motion mode.

#include <memory>

#include "ui/console_dialog.h"

void editMacros();

std::unique_ptr<ConsoleDialog> macroListDialog();
std::unique_ptr<ConsoleDialog> macroStepDialog();       // Same time
std::unique_ptr<ConsoleDialog> macroStepSpeedDialog();  // Different time
std::unique_ptr<ConsoleDialog> gotoDialog();
