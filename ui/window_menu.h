#pragma once
// No window of the console offers the library's window menu (Ctrl-^, Shift-F10, or the "-"
// at the left of a title bar): it moves and resizes boxes that the console places itself,
// and when a box is closed in its move/size mode, the library keeps pointing at it as the
// move/size window, and the next hot key reads a window that is gone.

#include <final/final.h>

void withoutWindowMenu(finalcut::FDialog& window);

// Takes the window menu off a box the library opens over `owner` itself (the file dialog's
// own error boxes). Call it from the owner's onWindowInactive, which comes when such a box
// opens.
void withoutWindowMenuOnBoxOf(const finalcut::FDialog& owner);
