/*
 * A line edit in which the first character typed after gaining focus replaces the old text, while
 * a click or an editing key such as an arrow keeps it.
 */
#include "app/ui/input_line.h"

namespace {

bool isCharacter(finalcut::FKey key) {
    const auto code = uint32_t(key);
    return code >= 0x20 && code < 0x1000000 && code != 0x7F;
}

bool leavesField(finalcut::FKey key) {
    return key == finalcut::FKey::Tab || key == finalcut::FKey::Back_tab ||
           key == finalcut::FKey::Return || key == finalcut::FKey::Enter;
}

}  // namespace

InputLine::InputLine(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) {}

void InputLine::onFocusIn(finalcut::FFocusEvent* event) {
    finalcut::FLineEdit::onFocusIn(event);
    replaceOnType_ = true;
}

void InputLine::onKeyPress(finalcut::FKeyEvent* event) {
    const finalcut::FKey key = event->key();
    // Comes before the base handler, which then puts the character into an empty field; the flag
    // drops next, so a second character adds to the first.
    if (replaceOnType_ && isCharacter(key)) clear();
    if (!leavesField(key)) replaceOnType_ = false;
    finalcut::FLineEdit::onKeyPress(event);
}

void InputLine::onMouseDown(finalcut::FMouseEvent* event) {
    replaceOnType_ = false;  // a click places the cursor: the operator edits in place
    finalcut::FLineEdit::onMouseDown(event);
}
