#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/exit_status.h"
#include "harness/launch_options.h"
#include "harness/terminal_session.h"

namespace e2e {

// What a program run without a terminal left behind.
struct PipedRun {
    std::optional<ExitStatus> status;  // nothing when it was killed at the bound
    std::string out;                   // its standard output
    std::string err;                   // its standard error
};

// Runs the program as a script would: standard input from /dev/null, output and errors
// into pipes, in a session of its own without a controlling terminal, in the surroundings
// that LaunchOptions describes (rows and cols unused). A program still running at the
// bound is killed.
PipedRun runPiped(const LaunchOptions& options, Duration bound = DEFAULT_BOUND);

// Whether the run exited with code; otherwise how it ended, with what it printed.
testing::AssertionResult endedWith(const PipedRun& run, int code);

}  // namespace e2e
