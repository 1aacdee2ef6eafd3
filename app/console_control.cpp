// The console's side of the control socket: each line answered in its order, a run or a Go
// position 0 taken only where F5, F4 or F2 would start it without a dialog in the way, and
// a stop as F6 gives it. Nothing from the socket changes a file, a setting or the table.
#include <final/final.h>

#include <algorithm>

#include "app/app_commands.h"
#include "app/console_app.h"
#include "app/control_answers.h"
#include "app/control_stop_watcher.h"
#include "app/journal/console_journal.h"
#include "app/title_row.h"
#include "control/control_command.h"
#include "data/run_monitor.h"
#include "manual/stored_items.h"
#include "os/wire.h"
#include "serial/holding_text.h"
#include "serial/serial_port.h"

namespace {

// The title of the dialog in front, as its frame shows it.
std::string frontDialogTitle() {
    const auto* dialog =
        dynamic_cast<const finalcut::FDialog*>(finalcut::FWidget::getActiveWindow());
    if (!dialog) return "";
    std::string title = dialog->getText().toString();
    title.erase(std::remove(title.begin(), title.end(), '~'), title.end());
    return title;
}

}  // namespace

void TConsoleApp::addWakeDescriptors(std::vector<pollfd>& descriptors) const {
    if (control_) control_->addDescriptors(descriptors);
}

void TConsoleApp::traceControlNotes() {
    for (const std::string& note : control_->takeNotes()) link_.trace.event(note);
}

bool TConsoleApp::serviceControl() {
    if (!control_) return false;
    bool acted = false;
    std::vector<os::ControlLine> lines = controlWatcher_->takeKeptStops();
    for (os::ControlLine& line : control_->service()) lines.push_back(std::move(line));
    traceControlNotes();
    // A run's answer waits for the controller, whose wait answers what comes meanwhile.
    for (const os::ControlLine& line : lines) {
        answerControl(line);
        traceControlNotes();
        acted = true;
    }
    return acted;
}

void TConsoleApp::answerControl(const os::ControlLine& line) {
    const auto answer = [this, &line](const std::string& text) {
        control_->answer(line.client, text);
    };
    const ParsedControlLine parsed = parseSocketLine(line);
    if (!parsed.command) return answer(controlError(parsed.error));
    const ControlCommand& given = *parsed.command;
    if (given.verb == ControlVerb::Status) return answer(controlStatus(false));
    link_.trace.event("control socket: " + line.text + " from " + line.peer.user);
    if (given.verb == ControlVerb::Stop) {
        journal_.fromControlSocket(line.peer.user);
        command(cmStop);
        journal_.fromControlSocket("");
        return answer(controlAnswer().text("stop", "sent").json());
    }
    if (const std::string busy = controlBusy(); !busy.empty()) return answer(controlError(busy));
    // What reaches the controller now is the peer's, in the journal; a wait in the run
    // answers what comes meanwhile and leaves this as it is.
    journal_.fromControlSocket(line.peer.user);
    if (given.verb == ControlVerb::Zero)
        answer(goZeroFromControl());
    else
        runFromControl(line.client, given.verb == ControlVerb::RunMacro, given.item);
    journal_.fromControlSocket("");
}

std::string TConsoleApp::controlBusy() const {
    if (modalDialogOpen()) {
        const std::string title = frontDialogTitle();
        return title.empty() ? "busy: a dialog is open" : "busy: the " + title + " dialog is open";
    }
    if (!posted_.empty()) return "busy: a command of the console is still to run";
    return "";
}

std::string TConsoleApp::goZeroFromControl() {
    goToZero();
    titleRow_->tell("Go position 0 from the control socket");
    return controlAnswer().text("sent", "go position 0").json();
}

void TConsoleApp::runFromControl(int client, bool macro, int index) {
    const std::string name = storedItemName(macro, index);
    // Asked on the screen for F5 and F4; from outside nobody is there to say Yes.
    if (changedCheck(macro)(index))
        return control_->answer(
            client, controlError(name + " was changed after the download; the controller runs the "
                                        "downloaded one: download the table first"));
    // The client hears of a failure when the operator is shown it, not once they close it.
    bool answered = false;
    hearExchangeErrors([this, client, &name, &answered](const std::string& lines) {
        const Status problem = link_.exchangeProblem();
        std::string why = problem.ok() ? lines : problem.detail;
        std::replace(why.begin(), why.end(), '\n', ' ');
        control_->answer(client, controlError(name + " did not start: " + why));
        answered = true;
    });
    const StoredStart start = startChosenItem(moves_, macro ? DEV_RUN_MACRO : DEV_RUN_POSITION,
                                              index, startedSink(), answeredSink());
    hearExchangeErrors(nullptr);
    if (answered) return;
    if (start == StoredStart::Started) {
        titleRow_->tell(name + " started from the control socket");
        journal::JsonObject answer = controlAnswer();
        answer.text("started", name);
        if (const std::string run = titleRow_->runText(); !run.empty()) answer.text("run", run);
        return control_->answer(client, answer.json());
    }
    control_->answer(
        client, controlError(start == StoredStart::Stopped ? name + " was stopped as it started"
                                                           : name + " did not start"));
}

std::string TConsoleApp::controlStatus(bool inWait) const {
    journal::JsonObject answer = controlAnswer();
    if (inWait) {
        answer.text("state", downloading_ ? "downloading" : "waiting")
            .text("doing",
                  downloading_ ? "downloading the table" : "waiting for the controller's reply");
    } else if (modalDialogOpen()) {
        const std::string title = frontDialogTitle();
        answer.text("state", "dialog")
            .text("doing", title.empty() ? "a dialog is open" : "the " + title + " dialog is open")
            .text("dialog", title);
    } else {
        answer.text("state", "idle").text("doing", "idle");
    }
    const std::string port = link_.portName();
    const HeldState held =
        holding_.stateOf(port, project_.stepTable, motorSettings_.motionMode, project_.projectPath);
    answer.text("port", port)
        .text("device", link_.chosenDevice())
        .text("project", project_.projectPath)
        .text("mode", motionModeName(motorSettings_.motionMode))
        .text("controller", heldStateWords(held, false));
    if (const std::string run = titleRow_->runText(); !run.empty()) answer.text("run", run);
    if (operatorMode_) answer.flag("operator", true);
    return answer.json();
}
