#pragma once
// Config > Programmable positions settings: the ten stored X/Y positions.

#include <memory>

#include "editors/position_record.h"
#include "ui/console_dialog.h"
#include "ui/list_selection.h"

struct DialogRecords;

void editPositions(DialogRecords& records);

std::unique_ptr<ConsoleDialog> positionListDialog(ListSelectionRecord& selection);
std::unique_ptr<ConsoleDialog> positionDialog(PositionRecord& record);
