#pragma once
// The dialog every flow of the program builds: not movable, no close icon, centred on the
// desktop, Tab order and data record in insertion order, Esc cancels, Enter presses the
// default button.
//
// Ownership, for every widget of the console: a widget belongs to its FINAL CUT parent,
// which deletes it, and the program keeps plain pointers to it. What must go earlier is
// held by its owner instead, and deleting it takes it off its parent first: a dialog that
// lives for one run (a unique_ptr of the flow that runs it), and the menus (ConsoleMenus).

#include <final/final.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/trect.h"

class RadioCluster;

class ConsoleDialog : public finalcut::FDialog {
public:
    ConsoleDialog(const std::string& title, TRect bounds);

    finalcut::FButton* addButton(const std::string& text, TRect bounds, int command,
                                 bool isDefault = false);
    finalcut::FLineEdit* addInputLine(TRect bounds, int length);
    finalcut::FLabel* addLabel(const std::string& text, TRect bounds, finalcut::FWidget* link);
    finalcut::FLabel* addStaticText(const std::string& text, TRect bounds);
    RadioCluster* addRadioButtons(TRect bounds, const std::vector<std::string>& items);
    RadioCluster* addCheckBoxes(TRect bounds, const std::vector<std::string>& items);

    // A key that acts while the dialog stays open, such as a view shown above it.
    void addKeyAction(finalcut::FKey key, std::function<void()> action);

    void selectNext();  // the focus goes to the first control that takes it

    std::size_t dataSize() const;
    void setData(const void* record);
    void getData(void* record) const;

    int run();  // modal; the command that ended it, cmCancel for Esc
    // On the screen at once, centred, while the program goes on: for a box that stands
    // during a blocking transfer and takes no input.
    void showWithoutRunning();
    // A change to such a box, on the terminal now.
    void drawWithoutRunning();

    void setPos(const finalcut::FPoint& pos, bool adjust = true) override;

protected:
    // A button's command: the standard ending commands close the dialog with themselves.
    virtual void handleCommand(int command);
    void endModal(int command);
    void centre();  // on the desktop, the one place a dialog is put
    // For a dialog whose arrow keys act: its buttons keep the focus on them.
    void keepArrowKeys() { arrowsMoveFocus_ = false; }
    void onKeyDown(finalcut::FKeyEvent* event) override;
    void onShow(finalcut::FShowEvent* event) override;

private:
    struct DataControl {
        finalcut::FLineEdit* line = nullptr;  // an input line exchanges `length` bytes
        int length = 0;
        RadioCluster* cluster = nullptr;  // a cluster exchanges one 16-bit word
    };

    struct KeyAction {
        finalcut::FKey key;
        std::function<void()> action;
    };

    std::vector<DataControl> data_;
    std::vector<KeyAction> keyActions_;
    finalcut::FButton* defaultButton_ = nullptr;
    int result_ = 0;
    bool placed_ = false;
    bool arrowsMoveFocus_ = true;
};
