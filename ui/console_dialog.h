#pragma once
// The dialog every flow of the program builds: not movable, no close icon, centred on the
// desktop, Tab order in insertion order, each data control bound to its record's field,
// Esc cancels, Enter presses the default button.
//
// Ownership, for every widget of the console: a widget belongs to its FINAL CUT parent,
// which deletes it, and the program keeps plain pointers to it. A widget that must be
// deleted before its parent is held by an owner of its own instead, and deleting it takes
// it off its parent first: a dialog that lives for one run (a unique_ptr of the flow that
// runs it), and the menus (ConsoleMenus).

#include <final/final.h>

#include <cstddef>
#include <cstdint>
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
    // A data control is bound to its field as it is added, so the field's type holds what
    // the control exchanges: an input line up to N-1 characters and a zero byte, a cluster
    // one 16-bit word.
    template <std::size_t N>
    finalcut::FLineEdit* addInputLine(TRect bounds, char (&field)[N]) {
        static_assert(N >= 2, "an input line holds at least one character");
        return addBoundLine(bounds, field, int(N));
    }
    finalcut::FLabel* addLabel(const std::string& text, TRect bounds, finalcut::FWidget* link);
    finalcut::FLabel* addStaticText(const std::string& text, TRect bounds);
    RadioCluster* addRadioButtons(TRect bounds, const std::vector<std::string>& items,
                                  uint16_t& field);
    RadioCluster* addCheckBoxes(TRect bounds, const std::vector<std::string>& items,
                                uint16_t& field);

    // A key that acts while the dialog stays open, such as a view shown above it.
    void addKeyAction(finalcut::FKey key, std::function<void()> action);

    void selectNext();  // the focus goes to the first control that takes it

    void loadFields();         // the bound fields into their controls
    void storeFields() const;  // the controls into their bound fields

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
    struct Binding {
        finalcut::FLineEdit* line = nullptr;  // with the `length` bytes of `text`
        char* text = nullptr;
        int length = 0;
        RadioCluster* cluster = nullptr;  // or with `word`
        uint16_t* word = nullptr;
    };

    finalcut::FLineEdit* addBoundLine(TRect bounds, char* text, int length);
    RadioCluster* bindCluster(RadioCluster* cluster, uint16_t& field);

    struct KeyAction {
        finalcut::FKey key;
        std::function<void()> action;
    };

    std::vector<Binding> bindings_;
    std::vector<KeyAction> keyActions_;
    finalcut::FButton* defaultButton_ = nullptr;
    int result_ = 0;
    bool placed_ = false;
    bool arrowsMoveFocus_ = true;
};
