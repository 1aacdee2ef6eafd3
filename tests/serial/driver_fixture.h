#pragma once
// The driver on COM1 with a pseudo-terminal behind it, whose other end the test plays.

#include "os/port_discovery.h"
#include "serial/serial_port.h"
#include "sim/pseudo_terminal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// COM1..COM4 as given; "" leaves a port absent.
inline void useTable(ControllerLink& link, std::vector<std::string> devices) {
    os::PortTable table;
    table.source = "test";
    for (size_t i = 0; i < devices.size(); ++i) table.devices[i] = devices[i];
    link.installPortTable(table);
}

inline void selectPort(ControllerLink& link, int index) {
    link.portIndex = static_cast<int16_t>(index);
    link.setPort();
    link.initUart();
}

class DriverOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.open()) << peer.failure();
        useTable(link, {peer.slavePath()});
        selectPort(link, 0);
        ASSERT_EQ(link.linkProblem().detail, "");
    }

    void peerSends(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(write(peer.master(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    sim::PseudoTerminal peer;
    ControllerLink link;  // built fresh for each test, closed as it goes
};
