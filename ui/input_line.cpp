#include "ui/input_line.h"

namespace {

using finalcut::FKey;

bool isCharacter(FKey key) {
    const auto code = uint32_t(key);
    return code >= 0x20 && code < 0x1000000 && code != 0x7F;
}

bool isDeletion(FKey key) {
    return key == FKey::Backspace || key == FKey::Erase || key == FKey::Del_char;
}

bool movesCursor(FKey key) {
    return key == FKey::Left || key == FKey::Right || key == FKey::Home || key == FKey::End;
}

}  // namespace

InputLine::InputLine(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) {}

void InputLine::onFocusIn(finalcut::FFocusEvent* event) {
    finalcut::FLineEdit::onFocusIn(event);
    replaceOnType_ = true;
}

void InputLine::onKeyPress(finalcut::FKeyEvent* event) {
    const FKey key = event->key();
    if (replaceOnType_ && (isCharacter(key) || isDeletion(key))) {
        replaceOnType_ = false;
        clear();
        if (isDeletion(key)) {  // the whole "selected" text goes
            event->accept();
            redraw();
            return;
        }
    }
    if (movesCursor(key)) replaceOnType_ = false;
    // Anything else is not the line's: a full line would swallow it, and with it the
    // dialog's hot keys.
    if (isCharacter(key) || isDeletion(key) || movesCursor(key) || key == FKey::Insert ||
        key == FKey::Return || key == FKey::Enter)
        finalcut::FLineEdit::onKeyPress(event);
}

void InputLine::onMouseDown(finalcut::FMouseEvent* event) {
    replaceOnType_ = false;  // a click places the cursor: the operator edits in place
    finalcut::FLineEdit::onMouseDown(event);
}
