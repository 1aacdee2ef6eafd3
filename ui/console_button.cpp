/*
 * Accepts arrow keys without acting while the dialog keeps them for itself, and hands other keys
 * to the library's button.
 */
#include "ui/console_button.h"

#include <utility>

namespace {

bool isArrow(finalcut::FKey key) {
    using finalcut::FKey;
    return key == FKey::Up || key == FKey::Down || key == FKey::Left || key == FKey::Right;
}

}  // namespace

// The flag is held by reference, so the dialog's keepArrowKeys() also reaches buttons added before
// it is called.
ConsoleButton::ConsoleButton(finalcut::FString label, finalcut::FWidget* dialog,
                             const bool& arrowsMoveFocus)
    : finalcut::FButton(std::move(label), dialog), arrowsMoveFocus_(arrowsMoveFocus) {}

void ConsoleButton::onKeyPress(finalcut::FKeyEvent* event) {
    // The library moves the focus on any arrow a widget leaves unaccepted.
    if (!arrowsMoveFocus_ && isArrow(event->key())) {
        event->accept();
        return;
    }
    finalcut::FButton::onKeyPress(event);
}
