#pragma once
// What the fuzzer types at the console: keys, raw control bytes, mouse reports (well formed
// and not), pastes, window sizes and bursts of F6, each drawn from a seeded generator so a
// round can be told again from its seed.

#include <cstdint>
#include <random>
#include <string>

#include "harness/terminal_session.h"

namespace e2e {

using Random = std::mt19937_64;

// Sends one input; returns a short line naming it, for the log of a round that failed.
std::string sendRandomInput(TerminalSession& console, Random& random);

}  // namespace e2e
