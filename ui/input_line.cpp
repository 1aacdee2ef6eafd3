#include "ui/input_line.h"

using finalcut::FKey;

InputLine::InputLine(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) {}

void InputLine::onFocusIn(finalcut::FFocusEvent* event) {
    finalcut::FLineEdit::onFocusIn(event);
    replacement_.select();
}

void InputLine::onKeyPress(finalcut::FKeyEvent* event) {
    const FKey key = event->key();
    if (replacement_.beforeKey(*this, key)) {
        event->accept();
        return;
    }
    // Anything else is not the line's: a full line would swallow it, and with it the
    // dialog's hot keys.
    if (isTypedCharacter(key) || isDeletionKey(key) || isCursorMove(key) || key == FKey::Insert ||
        key == FKey::Return || key == FKey::Enter)
        finalcut::FLineEdit::onKeyPress(event);
}

void InputLine::onMouseDown(finalcut::FMouseEvent* event) {
    replacement_.deselect();  // a click places the cursor: the operator edits in place
    finalcut::FLineEdit::onMouseDown(event);
}
