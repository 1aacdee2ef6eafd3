#pragma once
// The options of torvan-sim.

#include "sim/virtual_controller.h"

#include <string>

namespace sim {

struct CommandLine {
    ControllerOptions options;
    bool help = false;
    std::string error;  // set when the arguments cannot be used
};

CommandLine parseCommandLine(int argc, const char* const argv[]);
std::string usageText();

}  // namespace sim
