#pragma once
// Config > Programmable positions settings: the ten stored X/Y positions.

#include <memory>

#include "data/file_state.h"
#include "editors/editor_state.h"
#include "ui/console_dialog.h"

void editPositions(Project& project, EditorPosition& position);

std::unique_ptr<ConsoleDialog> positionListDialog(const Project& project);
std::unique_ptr<ConsoleDialog> positionDialog(const Project& project,
                                              const EditorPosition& position);
