// The devices behind COM1..COM4 for this run, installed at start-up or by a test.
#include "serial/serial_port.h"

void ControllerLink::installPortTable(const os::PortTable& table) {
    table_ = table;
    portCount = static_cast<int16_t>(os::countPresentPorts(table_));
}

void ControllerLink::installDiscoveredPorts() { installPortTable(os::discoverPorts()); }
