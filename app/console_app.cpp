#include "app/console_app.h"

#include <signal.h>

#include <cstring>
#include <exception>
#include <utility>

#include "app/app_commands.h"
#include "app/check_save_dialog.h"
#include "app/console_reporter.h"
#include "app/desktop.h"
#include "app/download/download_table.h"
#include "app/files/project_files.h"
#include "app/fixed_label.h"
#include "app/help/about_box.h"
#include "app/help/open_help.h"
#include "app/input/input_pipeline.h"
#include "app/menus.h"
#include "app/operator_mode.h"
#include "app/port_selection.h"
#include "app/themes.h"
#include "app/title_row.h"
#include "app/title_text.h"
#include "control/control_answer.h"
#include "data/config_file.h"
#include "data/file_problem.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/rescue_file.h"
#include "data/settings_file.h"
#include "editors/macro_editor.h"
#include "editors/motor_setup.h"
#include "editors/positions_editor.h"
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
#include "ui/visible_text.h"

namespace {

ConsoleReporter reporter;

constexpr std::size_t MIN_LAYOUT_ROWS = 2;

bool isMetaLetter(finalcut::FKey key) {
    return (key >= finalcut::FKey::Meta_a && key <= finalcut::FKey::Meta_z) ||
           (key >= finalcut::FKey::Meta_A && key <= finalcut::FKey::Meta_A + 25);
}

bool windowTakesKey(const finalcut::FWidget* window, finalcut::FKey key) {
    if (!window) return false;
    for (const auto& accelerator : window->getAcceleratorList())
        if (accelerator.key == key) return true;
    return false;
}

}  // namespace

TConsoleApp::TConsoleApp(int argc, char* argv[], ControllerLink& link, bool operatorMode,
                         os::ControlSocket* control)
    : finalcut::FApplication(argc, argv),
      link_(link),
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
    setExchangeReporter(&reporter);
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
            [this](const std::string& note) { link_.trace.event(note); });
        link_.stopWatch.setWatcher(controlWatcher_.get());
    }
    link_.setPortLabelSink([this](const std::string& text) { portLabel_->setText(text); });
    reporter.shareRow(titleRow_.get());
    link_.setSendListener([this] { titleRow_->commandSent(); });
    setOutOfMemoryTrace(&link_.trace);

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
    titleRow_->refresh();
    // 9. The greeting: the File menu, on screen before the loop first waits for input.
    greet();
    updateScreen();
}

TConsoleApp::~TConsoleApp() {
    setExchangeReporter(nullptr);
    link_.stopWatch.setWatcher(nullptr);
    link_.setPortLabelSink(nullptr);
    reporter.shareRow(nullptr);
    link_.setSendListener(nullptr);
    setOutOfMemoryTrace(nullptr);
    link_.closeUart();
    joystick_.closeJoystick();
}

void TConsoleApp::hearExchangeErrors(std::function<void(const std::string&)> listener) {
    reporter.setErrorListener(std::move(listener));
}

bool TConsoleApp::modalDialogOpen() const { return getModalDialogCounter() > 0; }

void TConsoleApp::updateScreen() { forceTerminalUpdate(); }

void TConsoleApp::command(int cm) {
    // The filter: what acts at once, whichever view is running.
    if (cm == cmStop) moves_.stopMoves();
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
    if (const int cm = statusKeyCommand(key)) {
        // The status line's keys are live everywhere and must not reach the menu bar (F10).
        event->accept();
        command(cm);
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
    acted = (stopWatcher_ && stopWatcher_->passOnHeldInput()) || acted;
    acted = serviceControl() || acted;
    while (!posted_.empty() && !modalDialogOpen()) {
        const int cm = posted_.front();
        posted_.pop_front();
        if (auto* bar = getMenuBar(); bar && getOpenMenu()) {
            bar->resetMenu();  // a command given from an open drop-down closes it first
            bar->redraw();
        }
        handleCommand(cm);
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

ChangedCheck TConsoleApp::changedCheck(bool macro) const {
    return [this, macro](int index) {
        return holding_.itemChanged(link_.portName(), project_.stepTable, motorSettings_.motionMode,
                                    macro, index);
    };
}

void TConsoleApp::noteSaved(const std::string& formerPath) {
    holding_.projectRenamed(formerPath, project_.projectPath);
    titleRow_->noteFiled("Saved");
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
        break;
    case cmAbout:
        showAbout(titleText_);
        break;
    case cmLoadProject:
        if (loadProjectDialog(project_, motorSettings_.motionMode)) titleRow_->noteFiled("Loaded");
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
        if (loadLastProject(project_, motorSettings_.motionMode)) titleRow_->noteFiled("Loaded");
        break;
    case cmDownload: {
        downloading_ = true;
        downloadTable(link_, project_, motorSettings_, holding_);
        downloading_ = false;
        break;
    }
    case cmEditMacros:
        editMacros(project_, editorPosition_, motorSettings_, records_);
        break;
    case cmEditPositions:
        editPositions(project_, editorPosition_, records_);
        break;
    case cmMotorSetup:
        motorSetup(link_, motorSettings_, records_, holding_);
        break;
    case cmRunMacro:
        runStored(moves_, "Macro:", DEV_RUN_MACRO, records_.ListSelection, startedSink(),
                  changedCheck(true));
        break;
    case cmRunPosition:
        runStored(moves_, "Position:", DEV_RUN_POSITION, records_.ListSelection, startedSink(),
                  changedCheck(false));
        break;
    case cmDirectMove:
        directMove(moves_, joystick_);
        break;
    case cmGoZero:
        link_.sendByte(DEV_GO_ZERO);
        break;
    case cmStop:
        moves_.stopMoves();
        break;
    default:
        break;
    }
}

void TConsoleApp::quitApp() {
    if (project_.fileEdited == 1) {
        // Only No leaves the edits behind; Esc, or a save that did not happen, stays.
        // The file saved here is not recorded in torvan.cfg: only the File menu writes it.
        const uint16_t answer = execDialog(checkSaveDialog());
        if (answer == cmCancel ||
            (answer == cmYes && !saveProjectDialog(project_, motorSettings_.motionMode)))
            return;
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
