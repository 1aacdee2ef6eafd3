// CPU the console uses while the Move console stands open, without a joystick and with
// one at rest. Prints figures; judges nothing.
//
//   torvan_move_console_bench [seconds]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "harness/console_launch.h"
#include "harness/process_cpu.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;

void require(testing::AssertionResult result) {
    if (!result) throw std::runtime_error(result.message());
}

// A joystick at rest: the device exists and has sent its initial state, centred.
int stickAtRest(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path);
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
    for (unsigned char number : {0, 1}) {
        const unsigned char axis[8] = {0, 0, 0,    0,
                                       0, 0, 0x82, number};  // JS_EVENT_AXIS | INIT, value 0
        if (write(fd, axis, sizeof axis) != sizeof axis) throw std::runtime_error("write " + path);
    }
    return fd;
}

double movePercent(double seconds, bool withStick) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    const std::string stick = workDir.pathOf("js0");
    const int stickFd = withStick ? stickAtRest(stick) : -1;
    e2e::TerminalSession console(
        e2e::consoleLaunch(TORVAN_BIN, workDir, com1, {{"TORVAN_JOYSTICK", stick}}));
    require(console.waitUntil("the first screen", e2e::firstScreenDrawn));
    console.press(e2e::Key::Escape);
    require(console.waitForTextGone("Save settings data to file"));
    console.press(e2e::Key::F3);
    require(console.waitForText("Step multiplier:"));
    console.settle();

    const long before = e2e::cpuTicks(console.pid());
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (auto now = start; now < end; now = Clock::now())
        console.pump(std::chrono::ceil<e2e::Duration>(end - now));
    const long used = e2e::cpuTicks(console.pid()) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    console.press(e2e::Key::Escape);
    require(console.waitForTextGone("Step multiplier:"));
    console.press(e2e::Key::F10);
    if (!console.waitForExit()) throw std::runtime_error("the console did not quit");
    if (stickFd >= 0) close(stickFd);
    return 100.0 * used / sysconf(_SC_CLK_TCK) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    try {
        for (bool withStick : {false, true})
            std::printf(
                "CPU with the Move console open over %.0f s, %s: %.2f %% of one core "
                "(tick %.0f ms); target at most 0.5 %%\n",
                seconds, withStick ? "joystick at rest" : "no joystick",
                movePercent(seconds, withStick), 1000.0 / sysconf(_SC_CLK_TCK));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
