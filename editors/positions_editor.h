#pragma once
// Config > Programmable positions settings: the ten stored X/Y positions.

#include <memory>

#include "ui/console_dialog.h"

void editPositions();

std::unique_ptr<ConsoleDialog> positionListDialog();
std::unique_ptr<ConsoleDialog> positionDialog();
