/*
 * Settles the controller's port, then sets it up, saves it and initialises the line, in that
 * order. The dialog edits a record kept for the whole run, not the link itself, so the link
 * changes only on OK.
 */
#include "app/port_selection.h"

#include "data/config_file.h"
#include "serial/serial_port.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/message_box.h"
#include "ui/radio_cluster.h"

struct PortSelectionRecord {
    uint16_t index;  // 0 = COM1
};

// For the whole run, like every dialog record.
PortSelectionRecord PortSelection;

std::unique_ptr<ConsoleDialog> serialPortDialog(int count, uint16_t& port) {
    return buildDialog([count, &port] {
        auto dialog = std::make_unique<ConsoleDialog>("Serialport", TRect{24, 4, 46, count + 11});
        auto* ports = dialog->addRadioButtons({5, 3, 17, count + 3},
                                              {"COM 1", "COM 2", "COM 3", "COM 4"}, port);
        dialog->addLabel("Ports:", {4, 2, 13, 3}, ports);
        dialog->addButton("O~K~", {4, count + 4, 18, count + 6}, cmOK, true);
        dialog->selectNext();
        return dialog;
    });
}

void selectPort(ControllerLink& link, const Project& project) {
    // With one port or none there is nothing to ask, and index 0 is taken.
    if (link.portCount <= 1) {
        link.portIndex = 0;
    } else {
        // Loaded afresh each time, so a choice abandoned earlier does not show up again.
        PortSelection.index = uint16_t(link.portIndex);
        if (execDialog(serialPortDialog(link.portCount, PortSelection.index)) == cmOK)
            link.portIndex = int16_t(PortSelection.index & 3);
    }
    // Reached after a cancel too: the port in use is then set up and saved again.
    link.setPort();
    writeConfigFile(project, link.portIndex);
    link.initUart();
}

void reportPortProblem(const ControllerLink& link) {
    if (const Status problem = link.linkProblem(); !problem.ok())
        showError("Serial port error !\n" + problem.detail);
}
