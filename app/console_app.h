#pragma once
// The application: start-up, the event filter in front of every view, the command
// dispatcher of the main loop, and Quit.

#include <final/final.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/control_stop_watcher.h"
#include "app/escape_alt.h"
#include "app/input/keyboard_input.h"
#include "app/input/loop_pass.h"
#include "app/menus.h"
#include "app/title_text.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "editors/dialog_records.h"
#include "editors/editor_state.h"
#include "manual/jog_moves.h"
#include "manual/stored_items.h"
#include "os/control_socket.h"
#include "os/joystick.h"
#include "serial/controller_holding.h"

class ConsoleJournal;
class ControllerLink;
class Desktop;
class FixedLabel;
class TitleRow;

class TConsoleApp final : public finalcut::FApplication, public LoopPassOwner {
public:
    // journal: main's, which writes the run's end after the console is gone.
    // operatorMode: the editors, the setup, the port choice and Save are refused.
    // control: main's control socket, listening, or none.
    TConsoleApp(int argc, char* argv[], ControllerLink& link, ConsoleJournal& journal,
                bool operatorMode = false, os::ControlSocket* control = nullptr);
    ~TConsoleApp() override;

    // Held input to hand on, or a window came or went across the title row and the row is
    // yet to follow.
    bool passDue() const override;
    void addWakeDescriptors(std::vector<pollfd>& descriptors) const override;

    // Every menu item, status-line key and function key arrives here. The filter acts on
    // it at once; the dispatcher runs it from the main loop, and ignores it while a modal
    // dialog is open.
    void command(int command);

    bool modalDialogOpen() const;
    // Puts what was drawn on the terminal now, for views shown while the program blocks.
    void updateScreen();

    // After an exception ended the session, described by fault: DTR off and an edited
    // table rescued. The loop is not run again.
    void endAfterFault(const std::string& fault);
    // The lines for standard error once the terminal is given back: the fault that ended
    // the session, and where an edited table went. Empty after Quit.
    const std::string& farewell() const { return farewell_; }

private:
    void onKeyDown(finalcut::FKeyEvent* event) override;
    void onResize(finalcut::FResizeEvent* event) override;
    void processExternalUserEvent() override;

    void handleCommand(int command);  // the dispatcher
    void quitApp();
    void goToZero();  // F2, the menu and the control socket: the byte and its journal line
    void loaded();
    void filed(const char* notice, const char* event);
    bool endsOnSignal();  // whether a signal came, after which the loops end
    void endOnSignal(int signal);
    void rescueEdits();
    void layOut();  // the desktop between the bars, the labels at the bottom ends
    void greet();
    StartedSink startedSink();   // the title row's run monitor
    StartedSink answeredSink();  // the journal's line of each start that went out
    ChangedCheck changedCheck(bool macro) const;
    void noteSaved(const std::string& formerPath);
    void tellJournalProblem();  // once, on the title row

    // The control socket (console_control.cpp): what came, answered in its order; whether
    // anything came.
    bool serviceControl();
    void answerControl(const os::ControlLine& line);
    std::string controlStatus(bool inWait) const;
    std::string controlBusy() const;  // why a run or zero cannot be taken now; empty if it can
    // Answers the client itself: when the start fails, before the message box waits.
    void runFromControl(int client, bool macro, int index);
    void hearExchangeErrors(std::function<void(const std::string&)> listener);
    std::string goZeroFromControl();
    void traceControlNotes();

    ControllerLink& link_;  // main's, which outlives the console
    ConsoleJournal& journal_;
    const bool operatorMode_;
    JogMoves moves_;
    os::Joystick joystick_;
    char titleText_[TITLE_TEXT_SIZE] = {};
    int16_t helpOpen_ = 0;
    bool resized_ = false;  // laid out again, not yet on the terminal
    EditorPosition editorPosition_;
    Project project_;              // the step table with its file state and paths
    MotorSettings motorSettings_;  // read from torvan.stp at start, changed by the Setup
    ControllerHolding holding_;    // what this run sent to the controllers, and how it went
    Desktop* desktop_ = nullptr;
    FixedLabel* titleLabel_ = nullptr;
    FixedLabel* portLabel_ = nullptr;
    std::unique_ptr<TitleRow> titleRow_;
    std::unique_ptr<ConsoleMenus> menus_;  // gone before the library deletes the desktop
    std::deque<int> posted_;               // commands waiting for the main loop
    std::unique_ptr<TerminalStopWatcher> stopWatcher_;
    os::ControlSocket* control_;
    std::unique_ptr<ControlStopWatcher> controlWatcher_;  // the link's watcher while control_ is
    bool downloading_ = false;
    DialogRecords records_;  // for the whole run: what a dialog gave back outlives it
    std::string farewell_;
    std::optional<EscapeBeforeAlt> escapeBeforeAlt_;  // given back before the library's end
};
