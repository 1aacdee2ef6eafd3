#pragma once
// The console's side of a conversation with the virtual controller, at the level of the
// OS layer: send bytes, take replies within a generous bound.

#include "os/serial_device.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class ControllerClient {
public:
    explicit ControllerClient(const std::string& path) { EXPECT_EQ(device.open(path).detail, ""); }

    void send(const Bytes& bytes) {
        for (uint8_t byte : bytes)
            EXPECT_EQ(device.writeByte(byte, 1000).problem, os::IoProblem::None);
    }

    // Up to count replies; fewer when the line stays quiet for boundMs.
    Bytes receive(size_t count, int boundMs = 5000) {
        Bytes bytes;
        uint8_t byte = 0;
        while (bytes.size() < count && device.readByte(byte, boundMs).ok()) bytes.push_back(byte);
        return bytes;
    }

    Bytes exchange(const Bytes& bytes, size_t replies) {
        send(bytes);
        return receive(replies);
    }

    os::SerialDevice device;
};
