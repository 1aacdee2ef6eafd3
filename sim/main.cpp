// torvan-sim: the virtual controller as a program of its own.

#include "sim/command_line.h"
#include "sim/virtual_controller.h"

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    const sim::CommandLine line = sim::parseCommandLine(argc, argv);
    if (line.help) {
        std::fputs(sim::usageText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(sim::versionText().c_str(), stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "torvan-sim: %s\nTry 'torvan-sim --help'.\n", line.error.c_str());
        return 2;
    }

    // Blocked before the answering thread starts, so only sigwait below sees them and
    // the controller's destructor gets to remove the link.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    sim::VirtualController controller(line.options);
    if (!controller.start()) {
        std::fprintf(stderr, "torvan-sim: %s\n", controller.failure().c_str());
        return 1;
    }
    std::printf("%s\n", controller.slavePath().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&endSignals, &received);
    return 0;
}
