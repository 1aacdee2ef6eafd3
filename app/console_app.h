#pragma once
// The application: start-up, the event filter in front of every view, the command
// dispatcher of the main loop, and Quit.

#include <final/final.h>

#include <deque>
#include <memory>

#include "app/menus.h"
#include "app/title_text.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "editors/dialog_records.h"
#include "editors/editor_state.h"
#include "manual/jog_moves.h"
#include "manual/stored_items.h"
#include "os/joystick.h"
#include "serial/controller_holding.h"

class ConsoleJournal;
class ControllerLink;
class Desktop;
class FixedLabel;
class TerminalStopWatcher;
class TitleRow;

class TConsoleApp final : public finalcut::FApplication {
public:
    // journal: main's, which writes the run's end after the console is gone.
    TConsoleApp(int argc, char* argv[], ControllerLink& link, ConsoleJournal& journal);
    ~TConsoleApp() override;

    // Every menu item, status-line key and function key arrives here. The filter acts on
    // it at once; the dispatcher runs it from the main loop, and ignores it while a modal
    // dialog is open.
    void command(int command);

    bool modalDialogOpen() const;
    // Puts what was drawn on the terminal now, for views shown while the program blocks.
    void updateScreen();

private:
    void onKeyDown(finalcut::FKeyEvent* event) override;
    void onResize(finalcut::FResizeEvent* event) override;
    void processExternalUserEvent() override;

    void handleCommand(int command);  // the dispatcher
    void quitApp();
    void loaded();
    void filed(const char* notice, const char* event);
    void endOnSignal(int signal);
    void layOut();  // the desktop between the bars, the labels at the bottom ends
    void greet();
    StartedSink startedSink();   // the title row's run monitor
    StartedSink answeredSink();  // the journal's line of each start that went out
    ChangedCheck changedCheck(bool macro) const;
    void noteSaved(const std::string& formerPath);
    void tellJournalProblem();  // once, on the title row

    ControllerLink& link_;  // main's, which outlives the console
    ConsoleJournal& journal_;
    JogMoves moves_;
    os::Joystick joystick_;
    char titleText_[TITLE_TEXT_SIZE] = {};
    int16_t helpOpen_ = 0;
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
    DialogRecords records_;  // for the whole run: what a dialog gave back outlives it
};
