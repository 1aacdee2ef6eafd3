#pragma once
// Config > Programmable positions settings: the ten stored X/Y positions.

#include <memory>

#include "editors/editor_state.h"
#include "ui/console_dialog.h"

void editPositions(EditorPosition& position);

std::unique_ptr<ConsoleDialog> positionListDialog();
std::unique_ptr<ConsoleDialog> positionDialog(const EditorPosition& position);
