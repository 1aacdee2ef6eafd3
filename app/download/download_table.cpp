/*
 * Sends the project's step table to the controller behind a confirmation dialog, with a wait box
 * handed to sendStepTable() to report progress on.
 */
#include "app/download/download_table.h"

#include "app/download/wait_box.h"
#include "data/motor_settings.h"
#include "data/step_table.h"
#include "serial/controller_holding.h"
#include "serial/serial_port.h"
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

void downloadTable(ControllerLink& link, const Project& project, const MotorSettings& settings,
                   ControllerHolding& holding) {
    // Cancel, or any other ending than OK, leaves both the controller and the holding record
    // untouched.
    if (execDialog(downloadConfirmDialog()) != cmOK) return;
    WaitBox wait;
    const ExchangeResult outcome =
        sendStepTable(link, project.stepTable, settings.motionMode, wait);
    // A failed transfer is passed on as well, with false as the last argument.
    holding.downloaded(link.portName(), project.stepTable, settings.motionMode, project.projectPath,
                       outcome.ok());
}
