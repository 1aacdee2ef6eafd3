#include "app/console_app.h"

#include <signal.h>

#include <cstring>
#include <exception>
#include <utility>

#include "app/app_commands.h"
#include "app/check_save_dialog.h"
#include "app/console_reporter.h"
#include "app/control_answers.h"
#include "app/desktop.h"
#include "app/download/download_table.h"
#include "app/files/project_files.h"
#include "app/fixed_label.h"
#include "app/input/input_pipeline.h"
#include "app/input/key_code_fallbacks.h"
#include "app/journal/console_journal.h"
#include "app/journal/held_record.h"
#include "app/menus.h"
#include "app/operator_mode.h"
#include "app/port_selection.h"
#include "app/title_row.h"
#include "app/title_text.h"
#include "data/config_file.h"
#include "data/file_problem.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/rescue_file.h"
#include "data/run_monitor.h"
#include "data/settings_file.h"
#include "editors/macro_editor.h"
#include "editors/motor_setup.h"
#include "editors/positions_editor.h"
#include "help/about_box.h"
#include "help/open_help.h"
#include "manual/jog_moves.h"
#include "manual/move_dialog.h"
#include "manual/stored_items.h"
#include "os/joystick.h"
#include "os/resize_signal.h"
#include "os/signal_hold.h"
#include "os/termination_signals.h"
#include "os/wire.h"
#include "serial/exchange_reporter.h"
#include "serial/serial_port.h"
#include "serial/stop_watch.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/message_box.h"
#include "ui/out_of_memory.h"
#include "ui/terminal_glyph.h"
#include "ui/themes.h"
#include "ui/visible_text.h"

namespace {

ConsoleReporter reporter;

constexpr std::size_t MIN_LAYOUT_ROWS = 2;

bool isMetaLetter(finalcut::FKey key) {
    return (key >= finalcut::FKey::Meta_a && key <= finalcut::FKey::Meta_z) ||
           (key >= finalcut::FKey::Meta_A && key <= finalcut::FKey::Meta_A + 25);
}

bool isMetaDigit(finalcut::FKey key) {
    return key >= finalcut::FKey::Meta_1 && key <= finalcut::FKey::Meta_9;
}

bool isPlainLetter(finalcut::FKey key) {
    const auto code = uint32_t(key);
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

bool windowTakesKey(const finalcut::FWidget* window, finalcut::FKey key) {
    if (!window) return false;
    for (const auto& accelerator : window->getAcceleratorList())
        if (accelerator.key == key) return true;
    return false;
}

}  // namespace

TConsoleApp::TConsoleApp(int argc, char* argv[], ControllerLink& link, ConsoleJournal& journal,
                         bool operatorMode, os::ControlSocket* control)
    : finalcut::FApplication(argc, argv),
      link_(link),
      journal_(journal),
      operatorMode_(operatorMode),
      moves_(link),
      control_(control) {
    // 1. The screen: widgets take their colours when they are built, so the theme comes first.
    {
        // The library's start installs handlers that abort, or that deadlock on a resize;
        // the console's own stay, and what comes meanwhile reaches them afterwards.
        const os::SignalHold hold;
        initTerminal();
    }
    escapeBeforeAlt_.emplace();
    installKeyboardInput();
    installTheme();
    fitTheLinuxConsoleFont();
    installMouseFilter();
    desktop_ = new Desktop(this);
    setMainWidget(desktop_);
    const CommandSink sink = [this](int cm) { command(cm); };
    menus_ = std::make_unique<ConsoleMenus>(desktop_, sink);
    titleLabel_ = new FixedLabel(desktop_, 15);
    portLabel_ = new FixedLabel(desktop_, 4);
    titleRow_ = std::make_unique<TitleRow>(desktop_, project_, motorSettings_, holding_, link_);
    if (operatorMode_) titleRow_->markOperatorMode();
    layOut();
    desktop_->show();
    // The journal hears each outcome first, and passes it on to be shown.
    journal_.passOnTo(&reporter);
    setExchangeReporter(&journal_);
    moves_.setStopListener([this](StopPlace place) { journal_.stopSent(place); });
    stopWatcher_ = std::make_unique<TerminalStopWatcher>(
        moves_,
        [this](int column, int row) { return menus_->statusCommandAt(column, row) == cmStop; },
        [this] {
            // The filter's byte has gone ahead; the main loop sends its own, as for the key.
            moves_.stopTurn();
            if (!modalDialogOpen()) posted_.push_back(cmStop);
        });
    link_.stopWatch.setWatcher(stopWatcher_.get());
    if (control_) {
        controlWatcher_ = std::make_unique<ControlStopWatcher>(
            *stopWatcher_, *control_,
            [this](const ControlCommand& command) {
                return command.verb == ControlVerb::Status
                           ? controlStatus(true)
                           : controlError("busy: waiting for the controller's reply");
            },
            [this](const std::string& note) { link_.trace.event(note); },
            [this](const std::string& user) { journal_.fromControlSocket(user); });
        link_.stopWatch.setWatcher(controlWatcher_.get());
    }
    link_.setPortLabelSink([this](const std::string& text) { portLabel_->setText(text); });
    reporter.shareRow(titleRow_.get());
    link_.setSendListener([this] { titleRow_->commandSent(); });
    setOutOfMemorySink([this](const std::string& line) { link_.trace.event(line); });

    // 2. The COM ports this machine has.
    link_.installDiscoveredPorts();
    // 3. The title.
    setTitleText(titleText_);
    titleLabel_->setText(titleText_);
    titleLabel_->show();
    portLabel_->show();
    // 4.-6. Program data, the settings, the current project from the motion mode.
    fillProgramDefaults(project_);
    readSettingsFile(motorSettings_);
    std::strcpy(project_.projectPath, project_.lastEditedFile[motorSettings_.motionMode]);
    // 7. The configuration, or the operator's choice of port when there is none.
    const ConfigReading config =
        readConfigFile(project_, link_.portCount,
                       operatorMode_ ? MissingConfig::LeaveMissing : MissingConfig::WriteDefault);
    link_.portIndex = config.portIndex;
    // An operator gets the configured port, or COM1: choosing is the setter's job.
    if (config.found || operatorMode_)
        link_.setPort();
    else
        selectPort(link_, project_);
    // 8. The line; nothing is sent to the controller.
    link_.initUart();
    reportPortProblem(link_);
    journal_.started("console", operatorMode_);
    takeJournalForPort(journal_, link_, holding_);
    tellJournalProblem();
    titleRow_->refresh();
    // 9. The greeting: the File menu, on screen before the loop first waits for input.
    greet();
    updateScreen();
}

TConsoleApp::~TConsoleApp() {
    setExchangeReporter(nullptr);
    journal_.passOnTo(nullptr);
    moves_.setStopListener(nullptr);
    link_.stopWatch.setWatcher(nullptr);
    link_.setPortLabelSink(nullptr);
    reporter.shareRow(nullptr);
    link_.setSendListener(nullptr);
    setOutOfMemorySink(nullptr);
    link_.closeUart();
    joystick_.closeJoystick();
}

void TConsoleApp::hearExchangeErrors(std::function<void(const std::string&)> listener) {
    reporter.setErrorListener(std::move(listener));
}

bool TConsoleApp::passDue() const {
    return (stopWatcher_ && stopWatcher_->holdsInput()) || (titleRow_ && titleRow_->windowsMoved());
}

bool TConsoleApp::modalDialogOpen() const { return getModalDialogCounter() > 0; }

void TConsoleApp::updateScreen() { forceTerminalUpdate(); }

void TConsoleApp::command(int cm) {
    // The filter: what acts at once, whichever view is running. A Stop kept among the keys
    // during a download comes here after it.
    if (cm == cmStop)
        moves_.stopMoves(stopWatcher_ && stopWatcher_->takeKeptStop() ? StopPlace::Kept
                                                                      : StopPlace::AtOnce);
    if (cm == cmHelp && openHelp(helpOpen_)) return;
    // The dispatcher only serves the main loop; a modal dialog ignores its commands.
    if (modalDialogOpen()) return;
    posted_.push_back(cm);
}

void TConsoleApp::onKeyDown(finalcut::FKeyEvent* event) {
    // The library picks the receiving widget once for all the keys it read in one go, so
    // in typed-ahead "20<Tab>30" the 30 would land in the field that Tab just left.
    if (getKeyboardWidget() != getFocusWidget()) setKeyboardWidget(getFocusWidget());
    const finalcut::FKey key = event->key();
    const bool afterEscape = stopWatcher_ && stopWatcher_->escapeCameJustBefore();
    if (const int cm = statusKeyCommand(key)) {
        // The status line's keys are live everywhere and must not reach the menu bar (F10).
        event->accept();
        command(cm);
        return;
    }
    // The library's Alt-1..9 raises its n-th dialog over the one that runs, a modal box
    // included; the box closed from below it is then deleted while not the active window,
    // and the library goes on to the focus of a window that is gone. Every view of the
    // console runs over the one it came from, so none is switched to so.
    if (isMetaDigit(key)) {
        event->accept();
        return;
    }
    // An xterm not asked for ESC before Alt sets the letter's eighth bit; where no line
    // takes text that is Alt and the letter, handed on in the next pass as a new key.
    if (const std::string alt = altSequenceOfEightBitLetter(uint32_t(key));
        !alt.empty() && !dynamic_cast<finalcut::FLineEdit*>(getFocusWidget())) {
        event->accept();
        if (stopWatcher_) stopWatcher_->holdInstead(alt);
        return;
    }
    // At the top level a letter does nothing of its own: right after a lone Esc it is Alt
    // with it, for a terminal whose Alt the console does not get. In a dialog the marked
    // letter alone already acts.
    if (afterEscape && isPlainLetter(key) && !modalDialogOpen() && !getOpenMenu()) {
        event->accept();
        if (stopWatcher_) stopWatcher_->holdInstead(std::string{'\x1b', char(uint32_t(key))});
        return;
    }
    // Behind a modal dialog the menu bar does not open; the dialog's own hot keys still work.
    if (modalDialogOpen() && isMetaLetter(key) && !windowTakesKey(getActiveWindow(), key))
        event->accept();
}

void TConsoleApp::processExternalUserEvent() {
    if (endsOnSignal()) return;
    // Handed on here, outside the signal: the library's resize note takes a lock.
    if (os::takeResize()) finalcut::FTermData::getInstance().setTermResized(true);
    // The library holds back a redraw that follows its last one closely, and the loop then
    // rests until the next key or timer: a resize would show only a whole beat later.
    bool acted = std::exchange(resized_, false);
    acted = titleRow_->dropNoticeAfterKey() || acted;
    acted = titleRow_->followWindows() || acted;
    acted = (stopWatcher_ && stopWatcher_->passOnHeldInput()) || acted;
    acted = serviceControl() || acted;
    while (!posted_.empty() && !modalDialogOpen()) {
        const int cm = posted_.front();
        posted_.pop_front();
        if (auto* bar = getMenuBar(); bar && getOpenMenu()) {
            bar->resetMenu();  // a command given from an open drop-down closes it first
            bar->redraw();
        }
        titleRow_->dropProblem();
        handleCommand(cm);
        tellJournalProblem();
        // A signal during a command that blocked, a download, found no wait to end: the
        // next one would be for a key.
        if (endsOnSignal()) return;
        titleRow_->refresh();
        acted = true;
    }
    // This comes after the pass's screen update; without it the change waits a whole beat.
    if (acted && !isQuit()) updateScreen();
}

void TConsoleApp::greet() {
    finalcut::FAccelEvent open(finalcut::Event::Accelerator, getFocusWidget());
    sendEvent(menus_->fileMenu()->getItem(), &open);
}

StartedSink TConsoleApp::startedSink() {
    return [this](bool macro, int index) { titleRow_->runStarted(macro, index); };
}

StartedSink TConsoleApp::answeredSink() {
    return [this](bool macro, int index) {
        journal_.runStarted(titleRow_->itemStarted(macro, index));
    };
}

void TConsoleApp::tellJournalProblem() {
    const std::string problem = journal_.takeNewProblem();
    if (problem.empty()) return;
    // The path is the operator's own; the reason is what the row has room for.
    const std::string& path = journal_.path();
    const bool named = problem.rfind(path + ": ", 0) == 0;
    titleRow_->noteProblem("Journal not written: " +
                           (named ? problem.substr(path.size() + 2) : problem));
}

ChangedCheck TConsoleApp::changedCheck(bool macro) const {
    return [this, macro](int index) {
        return holding_.itemChanged(link_.portName(), project_.stepTable, motorSettings_.motionMode,
                                    macro, index);
    };
}

void TConsoleApp::noteSaved(const std::string& formerPath) {
    holding_.projectRenamed(formerPath, project_.projectPath);
    filed("Saved", "save");
}

void TConsoleApp::handleCommand(int cm) {
    if (operatorMode_ && !operatorMayGive(cm)) {
        showError(OPERATOR_REFUSAL);
        return;
    }
    switch (cm) {
    case cmQuit:
        quit();
        break;
    case cmQuitApp:
        quitApp();
        break;
    case cmSelectPort:
        selectPort(link_, project_);
        reportPortProblem(link_);
        takeJournalForPort(journal_, link_, holding_);
        break;
    case cmAbout:
        showAbout(titleText_);
        break;
    case cmLoadProject:
        if (loadProjectDialog(project_, motorSettings_.motionMode)) loaded();
        // Whatever the outcome, cancelled included; an operator's run writes no file.
        if (!operatorMode_) writeConfigFile(project_, link_.portIndex);
        break;
    case cmSaveProject: {
        const std::string formerPath = project_.projectPath;
        if (saveProjectDialog(project_, motorSettings_.motionMode)) noteSaved(formerPath);
        writeConfigFile(project_, link_.portIndex);
        break;
    }
    case cmLoadLast:
        if (loadLastProject(project_, motorSettings_.motionMode)) loaded();
        break;
    case cmDownload:
        journal_.downloadFollows(project_.projectPath, project_.stepTable,
                                 motorSettings_.motionMode, project_.fileEdited == 1);
        downloading_ = true;
        downloadTable(link_, project_, motorSettings_, holding_);
        downloading_ = false;
        journal_.nothingFollows();
        break;
    case cmEditMacros:
        if (const std::string notice =
                editMacros(project_, editorPosition_, motorSettings_, records_);
            !notice.empty())
            titleRow_->tell(notice);
        break;
    case cmEditPositions:
        editPositions(project_, editorPosition_, records_);
        break;
    case cmMotorSetup:
        journal_.settingsFollow(motorSettings_);
        motorSetup(link_, motorSettings_, records_, holding_);
        journal_.nothingFollows();
        break;
    case cmRunMacro:
        runStored(moves_, "Macro:", DEV_RUN_MACRO, records_.ListSelection, startedSink(),
                  changedCheck(true), answeredSink());
        break;
    case cmRunPosition:
        runStored(moves_, "Position:", DEV_RUN_POSITION, records_.ListSelection, startedSink(),
                  changedCheck(false), answeredSink());
        break;
    case cmDirectMove:
        directMove(moves_, joystick_);
        break;
    case cmGoZero:
        goToZero();
        break;
    case cmStop:
        moves_.repeatStop();
        break;
    default:
        break;
    }
}

// A project loaded that the journal says the controller holds is in the controller, as of
// that download.
void TConsoleApp::loaded() {
    adoptLoadedProject(journal_, link_, project_, motorSettings_.motionMode, holding_);
    filed("Loaded", "load");
}

// The title row's notice and the journal's line of a load or a save that happened.
void TConsoleApp::filed(const char* notice, const char* event) {
    titleRow_->noteFiled(notice);
    journal_.filed(event, project_.projectPath);
}

void TConsoleApp::goToZero() {
    link_.sendByte(DEV_GO_ZERO);
    journal_.wentToZero();
}

void TConsoleApp::quitApp() {
    if (project_.fileEdited == 1) {
        // Only No leaves the edits behind; Esc, or a save that did not happen, stays.
        // The file saved here is not recorded in torvan.cfg: only the File menu writes it.
        const uint16_t answer = execDialog(checkSaveDialog());
        if (answer == cmCancel) return;
        if (answer == cmYes) {
            if (!saveProjectDialog(project_, motorSettings_.motionMode)) return;
            journal_.filed("save", project_.projectPath);
        }
    }
    link_.dropDtr();
    posted_.push_back(cmQuit);
}

bool TConsoleApp::endsOnSignal() {
    const int signal = os::terminationSignal();
    if (signal) endOnSignal(signal);
    return signal != 0;
}

void TConsoleApp::endOnSignal(int signal) {
    // As Quit ends, without its dialogs: every open loop returns, and the destructors give
    // the device and the terminal back. A hang-up or the system's request to end is not the
    // operator's choice, as Ctrl-C at the start would be: an edited table is kept aside.
    if (isQuit()) return;
    posted_.clear();
    link_.dropDtr();
    if (signal == SIGHUP || signal == SIGTERM) rescueEdits();
    exit(128 + signal);
}

void TConsoleApp::endAfterFault(const std::string& fault) {
    farewell_ += "torvan: internal fault, the console ended: " + fault + "\n";
    posted_.clear();
    link_.dropDtr();
    rescueEdits();
}

void TConsoleApp::rescueEdits() {
    if (project_.fileEdited != 1) return;
    const std::string project = visibleText(project_.projectPath).toString();
    try {
        const Rescue rescue = rescueProject(project_, motorSettings_.motionMode);
        const std::string path = visibleText(rescue.path).toString();
        if (rescue.outcome.ok())
            farewell_ +=
                "torvan: the edits not saved to " + project + " are kept in " + path + ".\n";
        else
            farewell_ += "torvan: the edits not saved to " + project + " could not be kept: " +
                         problemLine(path, rescue.outcome, motorSettings_.motionMode, true) + "\n";
    } catch (const std::exception& failure) {
        farewell_ += "torvan: the edits not saved to " + project +
                     " could not be kept: " + failure.what() + "\n";
    }
}

void TConsoleApp::onResize(finalcut::FResizeEvent* event) {
    // The library's size adjustment never ends on a screen of one row. Below two rows the
    // widgets keep their places, and the console its keys, until the terminal grows again.
    if (getDesktopHeight() < MIN_LAYOUT_ROWS) {
        event->accept();  // taken as done, or the library sends it again at once, for good
        return;
    }
    finalcut::FApplication::onResize(event);
    layOut();
    desktop_->redraw();
    resized_ = true;
}

void TConsoleApp::layOut() {
    desktop_->setGeometry(finalcut::FPoint{1, 1},
                          finalcut::FSize{getDesktopWidth(), getDesktopHeight() - 2});
    // Three rows above the bottom, at the two ends; on 80x25 columns 1 and 74 of row 22.
    const int row = int(getDesktopHeight()) - 3;
    titleLabel_->place(2, row);
    portLabel_->place(int(getDesktopWidth()) - 5, row);
    titleRow_->place(17, int(getDesktopWidth()) - 6, row);
    desktop_->askForRoomWhenSmall();
}
