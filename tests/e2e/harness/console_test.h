#pragma once

// The starting point of every console scenario. Included only by tests built with
// add_e2e_test, which tells them where the console program is.
#ifndef TORVAN_BIN
#error "build console scenarios with add_e2e_test, which defines TORVAN_BIN"
#endif

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/console_launch.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"

namespace e2e {

// Each test gets an empty working directory and one serial line as COM1.
class ConsoleTest : public testing::Test {
protected:
    TerminalSession& startConsole(Environment environment = {},
                                  std::vector<std::string> arguments = {}) {
        console = std::make_unique<TerminalSession>(
            consoleLaunch(consoleProgram(TORVAN_BIN), workDir, com1, std::move(environment),
                          std::move(arguments)));
        return *console;
    }

    TempDir workDir;
    SerialPeer com1;
    std::unique_ptr<TerminalSession> console;
};

}  // namespace e2e
