#pragma once
// What the virtual controller records of the traffic it received.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct ReceivedByte {
    double time;  // seconds since the controller started
    uint8_t value;
};

// A unit of the protocol that gets one reply (or none): a command, the six settings
// bytes, the five index bytes, a move with its distances, one download block.
struct Frame {
    double time = 0;   // of its first byte, seconds since the controller started
    std::string kind;  // "settings", "settings_data", "download_block", "move_relative", ...
    int index = -1;    // download block number
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> reply;  // as decided when the frame ended, before any delay
    bool complete = true;        // false when the console stopped sending in the middle
};

struct Position {
    long x = 0;
    long y = 0;
};

}  // namespace sim
