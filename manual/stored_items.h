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
// The same start without the dialog, for an item already chosen: whether the controller
// accepted it and no Stop followed at once. onAnswered and onStarted are told as above. A
// silent controller is reported by the exchange itself, as for the dialog's start.
enum class StoredStart { Started, Stopped, NoReply };
StoredStart startChosenItem(JogMoves& moves, uint8_t command, int index,
                            const StartedSink& onStarted, const StartedSink& onAnswered = {});
std::unique_ptr<ConsoleDialog> selectDialog(const char* label, ListSelectionRecord& selection);
