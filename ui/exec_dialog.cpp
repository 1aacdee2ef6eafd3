#include "ui/exec_dialog.h"

#include "ui/commands.h"

uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog, void* record, std::size_t recordSize) {
    if (!dialog) return cmCancel;
    if (dialog->dataSize() != recordSize) return cmCancel;
    if (record) dialog->setData(record);
    const int result = dialog->run();
    if (result != cmCancel && record) dialog->getData(record);
    return uint16_t(result);
}
