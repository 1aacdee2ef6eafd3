/*
 * Sorts keys by code and clears a selected line just before the key that replaces its text.
 */
#include "ui/typed_replacement.h"

using finalcut::FKey;

bool isTypedCharacter(FKey key) {
    const auto code = uint32_t(key);
    return code >= 0x20 && code < 0x1000000 && code != 0x7F;
}

bool isDeletionKey(FKey key) {
    return key == FKey::Backspace || key == FKey::Erase || key == FKey::Del_char;
}

bool isCursorMove(FKey key) {
    return key == FKey::Left || key == FKey::Right || key == FKey::Home || key == FKey::End;
}

bool TypedReplacement::beforeKey(finalcut::FLineEdit& line, FKey key) {
    if (isCursorMove(key)) selected_ = false;
    if (!selected_ || !(isTypedCharacter(key) || isDeletionKey(key))) return false;
    selected_ = false;
    line.clear();
    line.redraw();
    // A typed character returns false so the line still inserts it: with "abc" selected, x leaves
    // "x", Backspace an empty line.
    return isDeletionKey(key);
}
