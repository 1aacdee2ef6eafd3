#include "serial/port_table.h"

#include "serial/serial_port.h"

namespace {
os::PortTable table;
}

void installPortTable(const os::PortTable& newTable) {
    table = newTable;
    portCount = static_cast<int16_t>(os::countPresentPorts(table));
}

void installDiscoveredPorts() { installPortTable(os::discoverPorts()); }

const os::PortTable& installedPortTable() { return table; }
