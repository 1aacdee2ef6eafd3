#pragma once
// The devices behind COM1..COM4 for this run, installed at start-up or by a test.

#include "os/port_discovery.h"

// Takes table as the ports of this run and sets portCount from it.
void installPortTable(const os::PortTable& table);
// Installs os::discoverPorts(): the TORVAN_COM variables, or else the machine's devices.
void installDiscoveredPorts();
const os::PortTable& installedPortTable();
