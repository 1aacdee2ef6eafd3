#pragma once
// The ways the virtual controller misbehaves during a round: each round takes one, so
// every error path of the exchanges is open to the keys typed.

#include <string>

#include "sim/misbehaviour.h"

namespace e2e {

struct FaultMode {
    const char* name;
    sim::Misbehaviour misbehaviour;
};

constexpr int FAULT_MODE_COUNT = 8;

// 0 working, 1 slow, 2 slower than the console's quiet time, 3 silent, 4 NAKing, 5 a wrong
// checksum, 6 no checksum, 7 answers of the wrong byte.
FaultMode faultMode(int index);

// The mode of that name, or -1.
int faultModeIndex(const std::string& name);

}  // namespace e2e
