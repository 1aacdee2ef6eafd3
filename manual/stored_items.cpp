#include "manual/stored_items.h"

#include "manual/jog_moves.h"
#include "os/wire.h"
#include "serial/controller_protocol.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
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

void runStored(JogMoves& moves, const char* label, uint8_t command, ListSelectionRecord& selection,
               const StartedSink& onStarted, const StartedSink& onAnswered) {
    selection.index = 0;
    for (;;) {
        const uint16_t result = execDialog(selectDialog(label, selection));
        if (result == cmNo) {
            moves.stopMoves();
            continue;
        }
        if (result != cmOK) return;
        StopNotice stops(moves);
        // A silent controller is reported by the exchange itself.
        const bool started = startStored(moves.link(), command, selection.index);
        if (started && onAnswered) onAnswered(command == DEV_RUN_MACRO, selection.index);
        if (started && !stops.stoppedSinceLastLook() && onStarted)
            onStarted(command == DEV_RUN_MACRO, selection.index);
    }
}
