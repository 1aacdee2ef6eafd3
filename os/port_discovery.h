#pragma once
// Which device stands behind each of COM1..COM4 on this machine.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace os {

struct PortTable {
    std::array<std::string, 4> devices;  // COM1..COM4; empty when the port is absent
    std::string source;                  // where the table came from, for the operator
};

// The table set by TORVAN_COM1..TORVAN_COM4, when any of them is set; an unset or
// empty one leaves its port absent.
std::optional<PortTable> portTableFromEnvironment();

// The serial devices the machine has, in an order that survives re-plugging: on-board
// UARTs by number, then USB and ACM adapters by their /dev/serial/by-id names. root is
// prepended to every path searched and returned ("" for the running system).
PortTable discoverMachinePorts(const std::string& root = "");

// The environment's table if it sets one, otherwise the machine's.
PortTable discoverPorts();

// COM ports present from COM1 up, stopping at the first one without a device.
int countPresentPorts(const PortTable& table);

// "COM1  /dev/ttyS0" and so on, under a line saying where the table came from; an
// adapter with a latency timer says how it is set now. root as for discoverMachinePorts.
std::vector<std::string> describePortTable(const PortTable& table, const std::string& root = "");

}  // namespace os
