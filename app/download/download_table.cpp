/*
 * Asks for confirmation, then sends the step table in the settings' motion mode, with a wait box
 * as the indicator that the transfer reports its progress to.
 */
#include "app/download/download_table.h"

#include "app/download/wait_box.h"
#include "data/motor_settings.h"
#include "data/step_table.h"
#include "serial/table_download.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"

std::unique_ptr<ConsoleDialog> downloadConfirmDialog() {
    return buildDialog([] {
        auto d = std::make_unique<ConsoleDialog>("Download data to device", TRect{20, 5, 60, 10});
        d->addButton("~D~ownload", {2, 2, 16, 4}, cmOK);
        d->addButton("~C~ancel", {23, 2, 37, 4}, cmCancel);
        d->selectNext();
        return d;
    });
}

void downloadTable(ControllerLink& link, const StepTable& table, const MotorSettings& settings) {
    // Any result other than Download returns before the wait box exists and before anything is
    // sent.
    if (execDialog(downloadConfirmDialog()) != cmOK) return;
    WaitBox wait;
    sendStepTable(link, table, settings.motionMode, wait);
}
