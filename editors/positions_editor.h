/*
 * Offers the editing loop and the two dialogs it runs in turn, a list to choose a position from
 * and a form to edit it; choice and typed text reach the loop through the records passed in.
 */
#pragma once
// Config > Programmable positions settings: the ten stored X/Y positions.

#include <memory>

#include "data/file_state.h"
#include "editors/editor_state.h"
#include "editors/position_record.h"
#include "ui/console_dialog.h"
#include "ui/list_selection.h"

struct DialogRecords;

void editPositions(Project& project, EditorPosition& position, DialogRecords& records);

std::unique_ptr<ConsoleDialog> positionListDialog(const Project& project,
                                                  ListSelectionRecord& selection);
std::unique_ptr<ConsoleDialog> positionDialog(const Project& project,
                                              const EditorPosition& position,
                                              PositionRecord& record);
