/*
 * Settles which console program a scenario runs and with which serial port and environment, and
 * recognises the first screen it draws.
 */
#include "harness/console_launch.h"

#include <cstdlib>

namespace e2e {

std::string consoleProgram(const std::string& built) {
    const char* copy = std::getenv("TORVAN_E2E_CONSOLE");
    // A variable that is set but empty counts as unset.
    return copy && *copy ? copy : built;
}

LaunchOptions consoleLaunch(const std::string& program, const TempDir& workDir,
                            const SerialPeer& com1, Environment environment,
                            std::vector<std::string> arguments) {
    // childEnvironment applies entries in order, so going first lets a later TORVAN_COM1 from the
    // caller win.
    environment.insert(environment.begin(), {"TORVAN_COM1", com1.path()});
    return LaunchOptions{program, std::move(arguments), workDir.path(), std::move(environment)};
}

bool firstScreenDrawn(const Screen& screen) {
    return screen.rowContains(screen.rows() - 1, "F10-Quit") &&
           screen.contains("Save settings data to file");
}

}  // namespace e2e
