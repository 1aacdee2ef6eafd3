/*
 * Owns the dialog for one modal run, so the record is read back before the controls are destroyed.
 */
#include "app/ui/exec_dialog.h"

#include "app/commands.h"

uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog, void* record) {
    if (!dialog) return cmCancel;
    if (record) dialog->setData(record);
    const int result = dialog->run();
    if (result != cmCancel && record) dialog->getData(record);
    return uint16_t(result);
}
