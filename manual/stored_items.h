#pragma once
// Starting the macros and positions the controller keeps, from the "Select" dialog.

#include <cstdint>
#include <memory>

#include "ui/console_dialog.h"

class JogMoves;

// label: "Macro:" or "Position:"; command: DEV_RUN_MACRO or DEV_RUN_POSITION.
void runStored(JogMoves& moves, const char* label, uint8_t command);
std::unique_ptr<ConsoleDialog> selectDialog(const char* label);
