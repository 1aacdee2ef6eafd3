#include "manual/stored_items.h"

#include "manual/jog_moves.h"
#include "os/wire.h"
#include "serial/controller_protocol.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/radio_cluster.h"

namespace {
std::function<void(bool, int)> startedSink;
}

void setStartedSink(std::function<void(bool macro, int index)> sink) {
    startedSink = std::move(sink);
}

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

void runStored(const char* label, uint8_t command, ListSelectionRecord& selection) {
    selection.index = 0;
    for (;;) {
        const uint16_t result = execDialog(selectDialog(label, selection));
        if (result == cmNo) {
            stopMoves();
            continue;
        }
        if (result != cmOK) return;
        StopNotice stops;
        // A silent controller is reported by the exchange itself.
        const bool started = startStored(command, selection.index);
        if (started && !stops.stoppedSinceLastLook() && startedSink)
            startedSink(command == DEV_RUN_MACRO, selection.index);
    }
}
