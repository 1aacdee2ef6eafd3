#pragma once
// The console may write a file just after the screen a scenario waits for has changed: a
// file is read again until it holds what is expected, within the usual bound.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/temp_dir.h"
#include "harness/terminal_session.h"

namespace e2e {

// Nothing expected: the file must not exist.
[[nodiscard]] testing::AssertionResult fileHolds(TerminalSession& console, const TempDir& dir,
                                                 const std::string& name,
                                                 const std::optional<std::string>& expected);

}  // namespace e2e
