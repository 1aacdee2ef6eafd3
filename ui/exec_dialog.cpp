/*
 * Takes ownership of the dialog, which is destroyed only after its fields are stored.
 */
#include "ui/exec_dialog.h"

#include "ui/commands.h"

uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog) {
    if (!dialog) return cmCancel;
    dialog->loadFields();
    const int result = dialog->run();
    if (result != cmCancel) dialog->storeFields();
    return uint16_t(result);
}
