#pragma once
// Config > Programmable positions settings: the ten stored X/Y positions.

#include <memory>

#include "app/ui/console_dialog.h"

void editPositions();

std::unique_ptr<ConsoleDialog> positionListDialog();
std::unique_ptr<ConsoleDialog> positionDialog();
