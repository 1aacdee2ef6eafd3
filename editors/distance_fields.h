#pragma once
// The "Position X:" and "Position Y:" rows that the step dialogs and the position dialog
// share: an input line with its label, at the same place in all three.

#include "data/step_table.h"
#include "ui/console_dialog.h"

finalcut::FLineEdit* addPositionX(ConsoleDialog& dialog, char (&field)[POS_TEXT_SIZE]);
finalcut::FLineEdit* addPositionY(ConsoleDialog& dialog, char (&field)[POS_TEXT_SIZE]);
