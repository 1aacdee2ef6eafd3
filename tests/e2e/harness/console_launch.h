#pragma once

#include <string>
#include <vector>

#include "harness/launch_options.h"
#include "harness/screen.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"

namespace e2e {

// The console under test: the one built, or the copy that TORVAN_E2E_CONSOLE names when
// the build tree is out of the test user's reach.
std::string consoleProgram(const std::string& built);

// The console in its own working directory with COM1 on the given serial line and no
// other port, so it sees the same single port on every machine. Entries of
// `environment` come after TORVAN_COM1 and may replace it.
LaunchOptions consoleLaunch(const std::string& program, const TempDir& workDir,
                            const SerialPeer& com1, Environment environment = {},
                            std::vector<std::string> arguments = {});

// The screen the console greets with: the status line drawn and the File menu open.
bool firstScreenDrawn(const Screen& screen);

}  // namespace e2e
