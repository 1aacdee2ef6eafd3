#include "harness/console_launch.h"

namespace e2e {

LaunchOptions consoleLaunch(const std::string& program, const TempDir& workDir,
                            const SerialPeer& com1, Environment environment,
                            std::vector<std::string> arguments) {
    environment.insert(environment.begin(), {"TORVAN_COM1", com1.path()});
    return LaunchOptions{program, std::move(arguments), workDir.path(), std::move(environment)};
}

bool firstScreenDrawn(const Screen& screen) {
    return screen.rowContains(screen.rows() - 1, "F10-Quit") &&
           screen.contains("Save settings data to file");
}

}  // namespace e2e
