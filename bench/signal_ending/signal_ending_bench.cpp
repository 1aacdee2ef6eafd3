// How long the console takes from SIGTERM amid a download to its exit, and how many blocks
// still went after the signal: with every reply 0.5 s late (SIGTERM 0.2 s into the wait for
// the fourth block's reply), and with the fourth block unanswered (SIGTERM 1 s into its
// 4 s wait). Prints figures; judges nothing.
//
//   torvan_signal_ending_bench [runs]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/run_figures.h"
#include "harness/console_launch.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"
#include "sim/virtual_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void require(testing::AssertionResult result) {
    if (!result) throw std::runtime_error(result.message());
}

struct Ending {
    double exitMs = 0;
    double blocksAfter = 0;
};

Ending endDownload(const sim::Misbehaviour& misbehaviour, milliseconds into) {
    sim::ControllerOptions options;
    options.pacing = true;  // the line's own time, as on a real line
    options.misbehaviour = misbehaviour;
    sim::VirtualController controller(options);
    if (!controller.start()) throw std::runtime_error(controller.failure());
    e2e::TempDir workDir;
    e2e::LaunchOptions launch{
        TORVAN_BIN, {}, workDir.path(), {{"TORVAN_COM1", controller.slavePath()}}};
    e2e::TerminalSession session{launch};
    require(session.waitUntil("the first screen", e2e::firstScreenDrawn));
    session.press(e2e::Key::Escape);
    require(session.waitForTextGone("Save settings data to file"));
    require(session.clickText("Config"));
    require(session.waitForText("Send settings data to control panel"));
    require(session.clickText("Send settings data to control panel"));
    require(session.waitForText("Download data to device"));
    session.press(e2e::Key::Enter);
    constexpr size_t FRAMES = 1 + 4;  // the command and four blocks
    if (!controller.waitForFrames(FRAMES, 30000))
        throw std::runtime_error("no fourth block\n" + session.report());
    std::this_thread::sleep_for(into);
    const size_t before = controller.frames().size();
    const auto signalled = Clock::now();
    ::kill(session.pid(), SIGTERM);
    const std::optional<e2e::ExitStatus> status = session.waitForExit(std::chrono::seconds(30));
    const auto ended = Clock::now();
    if (!status || *status != e2e::ExitStatus::exited(128 + SIGTERM))
        throw std::runtime_error("no exit on SIGTERM\n" + session.report());
    std::this_thread::sleep_for(milliseconds(100));  // what was on the line reaches it
    return {std::chrono::duration<double, std::milli>(ended - signalled).count(),
            double(controller.frames().size() - before)};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    sim::Misbehaviour slow;
    slow.delayMs = 500;
    sim::Misbehaviour unanswered;
    unanswered.blockAnswers[3] = sim::ANSWER_NONE;
    struct Case {
        const char* name;
        sim::Misbehaviour misbehaviour;
        milliseconds into;
    };
    try {
        for (const Case& c :
             {Case{"replies 0.5 s late, SIGTERM 0.2 s into a wait", slow, milliseconds(200)},
              Case{"a block unanswered, SIGTERM 1 s into its 4 s wait", unanswered,
                   milliseconds(1000)}}) {
            std::vector<double> exits;
            std::vector<double> blocks;
            for (int i = 0; i < runs; ++i) {
                const Ending ending = endDownload(c.misbehaviour, c.into);
                exits.push_back(ending.exitMs);
                blocks.push_back(ending.blocksAfter);
            }
            printFigures((std::string(c.name) + ": signal to exit").c_str(), exits, "ms");
            printFigures((std::string(c.name) + ": blocks sent after it").c_str(), blocks, "", 0);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
