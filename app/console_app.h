#pragma once
// The application: start-up, the event filter in front of every view, the command
// dispatcher of the main loop, and Quit.

#include <final/final.h>

#include <deque>
#include <memory>

#include "app/menus.h"
#include "editors/dialog_records.h"

class Desktop;
class FixedLabel;
class TerminalStopWatcher;
class TitleRow;

class TConsoleApp final : public finalcut::FApplication {
public:
    TConsoleApp(int argc, char* argv[]);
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
    void endOnSignal(int signal);
    void layOut();  // the desktop between the bars, the labels at the bottom ends
    void greet();

    Desktop* desktop_ = nullptr;
    FixedLabel* titleLabel_ = nullptr;
    FixedLabel* portLabel_ = nullptr;
    std::unique_ptr<TitleRow> titleRow_;
    std::unique_ptr<ConsoleMenus> menus_;  // gone before the library deletes the desktop
    std::deque<int> posted_;               // commands waiting for the main loop
    std::unique_ptr<TerminalStopWatcher> stopWatcher_;
    DialogRecords records_;  // for the whole run: what a dialog gave back outlives it
};
