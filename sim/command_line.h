#pragma once
// The options of torvan-sim.

#include "sim/virtual_controller.h"

#include <string>

namespace sim {

struct CommandLine {
    ControllerOptions options;
    bool help = false;
    bool version = false;
    std::string error;  // set when the arguments cannot be used
};

CommandLine parseCommandLine(int argc, const char* const argv[]);
std::string usageText();
std::string versionText();  // "torvan-sim X.Y.Z" and a line end

}  // namespace sim
