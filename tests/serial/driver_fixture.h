#pragma once
// The driver on COM1 with a pseudo-terminal behind it, whose other end the test plays.

#include "os/port_discovery.h"
#include "serial/port_table.h"
#include "serial/serial_port.h"
#include "sim/pseudo_terminal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// COM1..COM4 as given; "" leaves a port absent.
inline void useTable(std::vector<std::string> devices) {
    os::PortTable table;
    table.source = "test";
    for (size_t i = 0; i < devices.size(); ++i) table.devices[i] = devices[i];
    installPortTable(table);
}

inline void selectPort(int index) {
    portIndex = static_cast<int16_t>(index);
    setPort();
    initUart();
}

class DriverOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.open()) << peer.failure();
        useTable({peer.slavePath()});
        selectPort(0);
        ASSERT_EQ(linkProblem().detail, "");
    }
    void TearDown() override { closeUart(); }

    void peerSends(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(write(peer.master(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    sim::PseudoTerminal peer;
};
