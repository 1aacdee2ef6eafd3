#pragma once
// Starting the macros and positions the controller keeps, from the "Select" dialog.

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/console_dialog.h"
#include "ui/list_selection.h"

class JogMoves;

// Called for each start the controller accepted, unless a Stop followed at once.
using StartedSink = std::function<void(bool macro, int index)>;
// Whether the item of that index on screen differs from the one the controller holds.
using ChangedCheck = std::function<bool(int index)>;

// label: "Macro:" or "Position:"; command: DEV_RUN_MACRO or DEV_RUN_POSITION; the
// selection is the record all ten-row lists share. A changed item runs only after the
// operator has been told, and said Yes. onAnswered is told of each start the controller
// answered, before onStarted, whether a Stop followed or not.
void runStored(JogMoves& moves, const char* label, uint8_t command, ListSelectionRecord& selection,
               const StartedSink& onStarted, const ChangedCheck& changed,
               const StartedSink& onAnswered = {});
std::unique_ptr<ConsoleDialog> selectDialog(const char* label, ListSelectionRecord& selection);
