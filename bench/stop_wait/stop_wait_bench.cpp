// How long F6 takes from its write on the terminal to the stop byte on the serial line while
// the Move console at 10x waits for the reply to a move: one that comes 2 s late, and one that
// never comes. F6 is pressed half a second into the wait. Prints figures; judges nothing.
//
//   torvan_stop_wait_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr char DEV_STOP = 0x0B;

void require(testing::AssertionResult result) {
    if (!result) throw std::runtime_error(result.message());
}

// replyAfter: when the controller answers the move, from its last byte; 0 for never.
std::vector<double> stopLatencies(int runs, milliseconds replyAfter) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    e2e::TerminalSession session{e2e::consoleLaunch(TORVAN_BIN, workDir, com1)};
    require(session.waitUntil("the first screen", e2e::firstScreenDrawn));
    session.press(e2e::Key::Escape);
    require(session.waitForTextGone("Save settings data to file"));
    session.press(e2e::Key::F3);
    require(session.waitForText("Step multiplier:"));
    session.press('2');
    session.settle();
    std::vector<double> latencies;
    for (int i = 0; i < runs; ++i) {
        session.press(e2e::Key::Home);
        if (com1.receive(5, milliseconds(5000)).size() != 5)
            throw std::runtime_error("no move\n" + session.report());
        const auto moved = Clock::now();
        std::this_thread::sleep_until(moved + milliseconds(500));
        const auto written = Clock::now();
        session.press(e2e::Key::F6);
        const std::string got = com1.receive(1, milliseconds(5000));
        const auto arrived = Clock::now();
        if (got.empty() || got[0] != DEV_STOP)
            throw std::runtime_error("no stop byte\n" + session.report());
        latencies.push_back(std::chrono::duration<double, std::milli>(arrived - written).count());
        if (replyAfter.count() > 0) {
            std::this_thread::sleep_until(moved + replyAfter);
            com1.send("\x37");
        }
        require(session.waitForTextGone("Waiting for the controller"));
        session.settle();
        com1.receiveWaiting();
    }
    session.press(e2e::Key::Escape);
    session.settle();
    return latencies;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    try {
        for (const auto& [name, replyAfter] : {std::pair{"reply 2 s late", milliseconds(2000)},
                                               std::pair{"no reply", milliseconds(0)}}) {
            const std::string what = std::string("F6 0.5 s into a wait, ") + name;
            printFigures(what.c_str(), stopLatencies(runs, replyAfter), "ms");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
