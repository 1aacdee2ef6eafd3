#pragma once
// The machine-readable record of what the virtual controller received: one JSON object
// per line and frame, e.g.
// {"t":0.104213,"kind":"settings","bytes":[19],"reply":[55]}

#include "sim/frame.h"

#include <string>

namespace sim {

std::string transcriptLine(const Frame& frame);

}  // namespace sim
