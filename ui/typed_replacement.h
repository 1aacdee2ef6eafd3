#pragma once
// An input line's text counts as selected when the line is entered, as in Turbo Vision: the
// first character typed, or a deletion, replaces the whole text; a cursor key keeps it for
// editing in place.

#include <final/final.h>

bool isTypedCharacter(finalcut::FKey key);
bool isDeletionKey(finalcut::FKey key);
bool isCursorMove(finalcut::FKey key);

class TypedReplacement {
public:
    void select() { selected_ = true; }     // the line was entered
    void deselect() { selected_ = false; }  // the operator placed the cursor

    // Before the line takes key: clears it when key replaces the selected text. True when
    // the key is used up by that, as a deletion is.
    bool beforeKey(finalcut::FLineEdit& line, finalcut::FKey key);

private:
    bool selected_ = true;
};
