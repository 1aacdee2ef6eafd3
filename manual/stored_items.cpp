/*
 * Runs items stored in the controller, chosen from a modal list. runStored opens selectDialog
 * again and again until it ends with something other than OK or Stop. OK leads, through a question
 * if the item was changed, to startChosenItem, which makes the exchange with the controller, looks
 * for a Stop and tells the sinks.
 */
#include "manual/stored_items.h"

#include <string>

#include "data/run_monitor.h"
#include "manual/jog_moves.h"
#include "os/wire.h"
#include "serial/controller_protocol.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/question_box.h"
#include "ui/radio_cluster.h"

std::unique_ptr<ConsoleDialog> selectDialog(const char* label, ListSelectionRecord& selection) {
    return buildDialog([label, &selection] {
        auto dialog = std::make_unique<ConsoleDialog>("Select", TRect{2, 4, 28, 20});
        auto* items = dialog->addRadioButtons(
            {3, 3, 24, 8},
            {" 1. ", " 2. ", " 3. ", " 4. ", " 5. ", " 6. ", " 7. ", " 8. ", " 9. ", "10. "},
            selection.index);
        dialog->addLabel(label, {3, 2, 20, 3}, items);
        dialog->addButton("O~K~", {3, 9, 23, 11}, cmOK, true);
        dialog->addButton("~S~top", {3, 11, 23, 13}, cmNo);
        dialog->addButton("~C~ancel", {3, 13, 23, 15}, cmCancel);
        dialog->selectNext();
        return dialog;
    });
}

namespace {

// Asked when the controller holds the item otherwise than the screen shows it.
bool runChangedItem(bool macro, int index) {
    return execDialog(questionBox(macro ? "Run Macro" : "Run Position",
                                  storedItemName(macro, index) +
                                      " was changed after the download.\n"
                                      "The controller runs the downloaded one.\n"
                                      "Run it?")) == cmYes;
}

}  // namespace

void runStored(JogMoves& moves, const char* label, uint8_t command, ListSelectionRecord& selection,
               const StartedSink& onStarted, const ChangedCheck& changed,
               const StartedSink& onAnswered) {
    // Set once before the loop: a run starts at the first row, while a list opened again keeps the
    // row chosen last.
    selection.index = 0;
    for (;;) {
        const uint16_t result = execDialog(selectDialog(label, selection));
        if (result == cmNo) {
            moves.stopMoves();
            continue;
        }
        if (result != cmOK) return;
        const bool macro = command == DEV_RUN_MACRO;
        // An empty changed skips the question. Any answer but Yes leads back to the list with
        // nothing started.
        if (changed && changed(selection.index) && !runChangedItem(macro, selection.index))
            continue;
        // The result is not needed here, as the list opens again whatever came of the start.
        startChosenItem(moves, command, selection.index, onStarted, onAnswered);
    }
}

StoredStart startChosenItem(JogMoves& moves, uint8_t command, int index,
                            const StartedSink& onStarted, const StartedSink& onAnswered) {
    const bool macro = command == DEV_RUN_MACRO;
    // Must be made before the exchange, because it remembers the Stop count of this moment. Made
    // afterwards, it would miss a Stop pressed while the command waits for its reply.
    StopNotice stops(moves);
    // A silent controller is reported by the exchange itself.
    if (!startStored(moves.link(), command, uint16_t(index)).ok()) return StoredStart::NoReply;
    if (onAnswered) onAnswered(macro, index);
    // Looked at after onAnswered, so a Stop given during that call also keeps onStarted from being
    // told.
    if (stops.stoppedSinceLastLook()) return StoredStart::Stopped;
    if (onStarted) onStarted(macro, index);
    return StoredStart::Started;
}
