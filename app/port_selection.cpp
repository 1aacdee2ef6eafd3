#include "app/port_selection.h"

#include "app/commands.h"
#include "app/dialog_records.h"
#include "app/ui/exec_dialog.h"
#include "app/ui/message_box.h"
#include "app/ui/radio_cluster.h"
#include "data/config_file.h"
#include "serial/serial_port.h"

std::unique_ptr<ConsoleDialog> serialPortDialog(int count) {
    return buildDialog([count] {
        auto dialog = std::make_unique<ConsoleDialog>("Serialport", TRect{24, 4, 46, count + 11});
        auto* ports = dialog->addRadioButtons({5, 3, 17, count + 3}, {"COM 1", "COM 2", "COM 3", "COM 4"});
        dialog->addLabel("Ports:", {4, 2, 13, 3}, ports);
        dialog->addButton("O~K~", {4, count + 4, 18, count + 6}, cmOK, true);
        dialog->selectNext();
        return dialog;
    });
}

void selectPort() {
    if (portCount <= 1) {
        portIndex = 0;
    } else {
        PortSelection.index = uint16_t(portIndex);
        if (execDialog(serialPortDialog(portCount), &PortSelection) == cmOK)
            portIndex = int16_t(PortSelection.index & 3);
    }
    setPort();
    writeConfigFile();
    initUart();
}

void reportPortProblem() {
    const std::string problem = linkProblem();
    if (!problem.empty()) showError("Serial port error !\n" + problem);
}
