// How long a stop takes from its write to the stop byte on the serial line while the Move
// console at 10x waits for the reply to a move (the reply comes 800 ms late): F6 on the
// terminal, and the line "stop" on the control socket, taken in turns, each at a random
// moment 100 to 500 ms into the wait. Prints figures; judges nothing.
//
//   torvan_control_stop_bench [presses of each]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/serial_peer.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"
#include "tests/e2e/control_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr char DEV_STOP = 0x0B;
constexpr milliseconds REPLY_AFTER{800};

// Turns a failed wait into an exception carrying its message, so that the run stops there and main
// reports it.
void require(testing::AssertionResult result) {
    if (!result) throw std::runtime_error(result.message());
}

// Milliseconds from the write of a stop to its byte on the line, in the order measured, one list
// for each way of asking.
struct Latencies {
    std::vector<double> key;
    std::vector<double> socket;
};

// Each pass makes one move, one stop and one late reply. With presses 50 there are 100 passes: the
// even ones press F6, the odd ones use the socket.
Latencies stopLatencies(int presses) {
    e2e::TempDir workDir;
    e2e::SerialPeer com1;
    const std::string path = workDir.path() + "/line.sock";
    e2e::TerminalSession session{
        e2e::consoleLaunch(TORVAN_BIN, workDir, com1, {{"TORVAN_CONTROL", path}})};
    require(session.waitUntil("the first screen", e2e::firstScreenDrawn));
    session.press(e2e::Key::Escape);
    require(session.waitForTextGone("Save settings data to file"));
    e2e::ControlClient client(path);
    if (!client.connected()) throw std::runtime_error("no control socket at " + path);
    session.press(e2e::Key::F3);
    require(session.waitForText("Step multiplier:"));
    session.press('2');
    session.settle();
    // The fixed seed gives each run of the same build the same delays.
    std::mt19937 random(28);
    std::uniform_int_distribution<int> into(100, 500);
    Latencies latencies;
    for (int i = 0; i < 2 * presses; ++i) {
        const bool bySocket = i % 2 == 1;
        session.press(e2e::Key::Home);
        if (com1.receive(5, milliseconds(5000)).size() != 5)
            throw std::runtime_error("no move\n" + session.report());
        // Both the stop and the reply are timed from here. A stop sent at most 500 ms in leaves
        // its byte about 300 ms to arrive before the reply is due at 800.
        const auto moved = Clock::now();
        std::this_thread::sleep_until(moved + milliseconds(into(random)));
        // Taken before the send, so the cost of the write itself is in the figure.
        const auto written = Clock::now();
        if (bySocket)
            client.send("stop\n");
        else
            session.press(e2e::Key::F6);
        const std::string got = com1.receive(1, milliseconds(5000));
        const auto arrived = Clock::now();
        // The empty check comes first, as a timeout leaves no first byte to compare.
        if (got.empty() || got[0] != DEV_STOP)
            throw std::runtime_error("no stop byte\n" + session.report());
        (bySocket ? latencies.socket : latencies.key)
            .push_back(std::chrono::duration<double, std::milli>(arrived - written).count());
        std::this_thread::sleep_until(moved + REPLY_AFTER);
        com1.send("\x37");
        // The next move must start outside a wait, or its stop would be timed against the wrong
        // one.
        require(session.waitForTextGone("Waiting for the controller"));
        session.settle();
        // Bytes left over here would be counted among the next move's five.
        com1.receiveWaiting();
        while (client.takeLine()) {}
    }
    session.press(e2e::Key::Escape);
    session.settle();
    return latencies;
}

void print(const char* what, const std::vector<double>& values) {
    std::printf("%-36s %s, p50 %.2f, p99 %.2f ms\n", what, figuresText(values, "ms", 2).c_str(),
                percentile(values, 0.5), percentile(values, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number reads as 0 and is raised to 1, so neither list is empty when printed.
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    try {
        // A failure in any pass throws before the first print, so no partial figures appear.
        const Latencies latencies = stopLatencies(presses);
        print("F6 -> stop byte, during a wait", latencies.key);
        print("socket stop -> stop byte, same wait", latencies.socket);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
