// torvan: the operator console of a two-axis stepper-motor controller.

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/console_app.h"
#include "os/port_discovery.h"
#include "serial/trace.h"

namespace {

constexpr int MIN_COLUMNS = 80;
constexpr int MIN_ROWS = 25;

void printHelp() {
    std::printf(
        "Usage: torvan [--trace FILE]\n"
        "The operator console of a two-axis stepper-motor controller on a serial line.\n"
        "It keeps torvan.stp and torvan.cfg in the current directory.\n"
        "\n"
        "  --trace FILE   write every byte sent and received, with its time, to FILE\n"
        "                 (also TORVAN_TRACE=FILE; the option wins when both are given)\n"
        "  --help         show this text\n"
        "\n"
        "TORVAN_COM1 .. TORVAN_COM4 name the device of each COM port; when any of them is\n"
        "set they alone define the ports. TORVAN_JOYSTICK names the joystick device\n"
        "(default /dev/input/js0). NO_COLOR=1 selects the black-and-white palette.\n"
        "\n"
        "COM ports of this run:\n");
    for (const auto& line : os::describePortTable(os::discoverPorts()))
        std::printf("  %s\n", line.c_str());
}

// A screen too small for the layouts is refused with a plain message, not drawn broken.
bool screenLargeEnough() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return true;  // unknown: try
    if (size.ws_col >= MIN_COLUMNS && size.ws_row >= MIN_ROWS) return true;
    std::fprintf(stderr,
                 "torvan needs a terminal of at least %d x %d characters; this one is %d x %d.\n",
                 MIN_COLUMNS, MIN_ROWS, size.ws_col, size.ws_row);
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Our own options are taken out; the screen library sees only what it should.
    std::vector<char*> screenArgs{argv[0]};
    static char noQueries[] =
        "--no-terminal-data-request";  // do not wait for answers no terminal gives
    screenArgs.push_back(noQueries);
    bool traceGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--trace") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "torvan: --trace needs a file name\n");
                return 2;
            }
            const std::string problem = startTrace(argv[++i]);
            if (!problem.empty()) {
                std::fprintf(stderr, "torvan: %s\n", problem.c_str());
                return 2;
            }
            traceGiven = true;
            continue;
        }
        std::fprintf(stderr, "torvan: unknown option %s (see torvan --help)\n", argv[i]);
        return 2;
    }
    // The option is the operator's word for this run; the environment only a standing default.
    if (const std::string problem = traceGiven ? "" : startTraceFromEnvironment();
        !problem.empty()) {
        std::fprintf(stderr, "torvan: %s\n", problem.c_str());
        return 2;
    }
    if (!screenLargeEnough()) return 2;

    int screenArgc = int(screenArgs.size());
    screenArgs.push_back(nullptr);
    TConsoleApp app(screenArgc, screenArgs.data());
    app.exec();
    return 0;
}
