#include "pty_fuzz/fuzz_round.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "harness/console_launch.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"
#include "os/wire.h"
#include "pty_fuzz/fault_modes.h"
#include "pty_fuzz/random_input.h"
#include "sim/virtual_controller.h"

namespace e2e {

namespace {

using std::chrono::seconds;

// Generous: the console runs under the sanitizers, and a download against the slow
// controller or a reply awaited in vain may be under way when the storm ends.
constexpr Duration START_BOUND = seconds(60);
constexpr Duration ANSWER_BOUND = seconds(60);

// What the sanitizers write on the console's terminal. The console's own last words come
// with an exit code of their own, which tells them.
constexpr const char* REPORTS[] = {"ERROR: AddressSanitizer",
                                   "runtime error:", "ERROR: LeakSanitizer"};

// Enough for a sanitizer's stack.
constexpr std::size_t REPORT_LENGTH = 6000;

// The stop bytes among what the controller received. Counted as bytes, not frames: after a
// command whose reply never came the controller may still await its data, and takes the
// stop as part of it.
std::size_t stopBytes(const sim::VirtualController& controller) {
    std::size_t count = 0;
    for (const sim::ReceivedByte& byte : controller.receivedBytes())
        count += byte.value == DEV_STOP;
    return count;
}

// What the controller received last, for a finding about the line.
std::string lastReceived(const sim::VirtualController& controller) {
    const std::vector<sim::ReceivedByte> received = controller.receivedBytes();
    std::string text = "the controller received " + std::to_string(received.size()) + " bytes";
    if (received.empty()) return text;
    text += ", the last at " + std::to_string(received.back().time) + " s:";
    char hex[4];
    for (std::size_t i = received.size() - std::min<std::size_t>(received.size(), 12);
         i < received.size(); ++i) {
        std::snprintf(hex, sizeof hex, " %02X", received[i].value);
        text += hex;
    }
    return text;
}

std::string reportIn(const std::string& output) {
    for (const char* report : REPORTS) {
        const std::size_t at = output.find(report);
        if (at != std::string::npos) return output.substr(at, REPORT_LENGTH);
    }
    return {};
}

// A finding, with what the screen and the terminal showed.
std::string finding(TerminalSession& console, const std::string& what) {
    std::string text = what + "\n" + console.report();
    if (const std::string report = reportIn(console.output()); !report.empty())
        text += "\nit wrote: " + report;
    return text;
}

// How the console ended: Quit, chosen by the keys, is the one good ending.
std::string endingFinding(TerminalSession& console, const ExitStatus& status,
                          const std::string& when) {
    if (status == ExitStatus::exited(0) && reportIn(console.output()).empty()) return {};
    return finding(console, "ended with " + status.describe() + " " + when);
}

// The pacing of a typist, of a paste, and of keys that come faster than they are read.
void pause(TerminalSession& console, Random& random) {
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind < 3) {
        console.pump(Duration(0));
    } else if (kind < 9) {
        console.settle(Duration(40 + 20 * kind));
    } else {
        console.settle(Duration(600));
    }
}

// The console started again after a Quit, in the folder as the last one left it.
bool restarted(const Screen& screen) { return screen.rowContains(screen.rows() - 1, "F10-Quit"); }

// The storm, on one console after another when the keys choose Quit.
class Round {
public:
    Round(const RoundPlan& plan, sim::VirtualController& controller, RoundResult& result)
        : plan_(plan), controller_(controller), result_(result), random_(plan.seed) {}

    void run() {
        if (!start(firstScreenDrawn)) return;
        for (int input = 1; input <= plan_.inputs; ++input) {
            result_.inputs.push_back(sendRandomInput(*console_, random_));
            result_.inputsSent = input;
            pause(*console_, random_);
            if (!stillRunning("after input " + std::to_string(input))) return;
        }
        stopStillSent();
        if (result_.finding.empty()) endsOnRequest();
        if (result_.finding.empty() && plan_.operatorMode) changedNothing();
    }

private:
    bool start(const TerminalSession::ScreenCheck& drawn) {
        std::vector<std::string> arguments;
        if (plan_.operatorMode) arguments.emplace_back("--operator");
        LaunchOptions launch{plan_.console,
                             std::move(arguments),
                             workDir_.path(),
                             {{"TORVAN_COM1", controller_.slavePath()}}};
        console_ = std::make_unique<TerminalSession>(launch);
        if (console_->waitUntil("the first screen", drawn, START_BOUND)) return true;
        result_.finding = finding(*console_, "the first screen never came");
        return false;
    }

    // False after a finding; a Quit starts the console again.
    bool stillRunning(const std::string& when) {
        const std::optional<ExitStatus> ended = console_->waitForExit(Duration(0));
        if (!ended) return true;
        result_.finding = endingFinding(*console_, *ended, when);
        if (!result_.finding.empty()) return false;
        ++result_.quits;
        result_.inputs.push_back("(quit; started again)");
        return start(restarted);
    }

    // F6 sends the stop byte, whatever the storm left open.
    void stopStillSent() {
        console_->resize(25, 80);
        console_->settle(Duration(200));
        const std::size_t before = stopBytes(controller_);
        console_->press(Key::F6);
        const auto deadline = std::chrono::steady_clock::now() + ANSWER_BOUND;
        while (stopBytes(controller_) == before) {
            if (const std::optional<ExitStatus> ended = console_->waitForExit(Duration(0))) {
                // Quit, chosen by the last keys, may still have been under way.
                result_.finding = endingFinding(*console_, *ended, "at the F6 after the storm");
                if (result_.finding.empty()) ++result_.quits;
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                result_.finding = finding(
                    *console_, "F6 sent no stop byte within 60 s; " + lastReceived(controller_));
                return;
            }
            console_->pump(Duration(50));
        }
    }

    // SIGTERM ends it as a request to end: 128 + 15; or 0 when a Quit the last keys chose
    // was already ending it, which a signal leaves as it is.
    void endsOnRequest() {
        if (console_->waitForExit(Duration(0))) return;  // quit at the F6, told above
        ::kill(console_->pid(), SIGTERM);
        const std::optional<ExitStatus> status = console_->waitForExit(ANSWER_BOUND);
        if (!status) {
            result_.finding = finding(*console_, "still running 60 s after SIGTERM");
        } else if (*status == ExitStatus::exited(0) && reportIn(console_->output()).empty()) {
            ++result_.quits;
        } else if (*status != ExitStatus::exited(128 + SIGTERM) ||
                   !reportIn(console_->output()).empty()) {
            result_.finding =
                finding(*console_, "ended with " + status->describe() + " after SIGTERM");
        }
    }

    // Operator mode keeps the setup, the table and the files as they are: the settings
    // command never went out, and the folder the console started in is still empty.
    void changedNothing() {
        for (const sim::Frame& frame : controller_.frames())
            if (frame.kind == "settings" || frame.kind == "settings_data") {
                result_.finding = "operator mode sent the settings; " + lastReceived(controller_);
                return;
            }
        const std::vector<std::string> written = workDir_.entries();
        if (!written.empty()) result_.finding = "operator mode wrote " + written.front();
    }

    const RoundPlan& plan_;
    sim::VirtualController& controller_;
    RoundResult& result_;
    Random random_;
    TempDir workDir_;
    std::unique_ptr<TerminalSession> console_;
};

}  // namespace

RoundResult runRound(const RoundPlan& plan) {
    RoundResult result;
    sim::ControllerOptions options;
    options.misbehaviour = faultMode(plan.faultMode).misbehaviour;
    sim::VirtualController controller(options);
    if (!controller.start()) {
        result.finding = "the virtual controller did not start: " + controller.failure();
        return result;
    }
    Round(plan, controller, result).run();
    return result;
}

}  // namespace e2e
