#pragma once
// The library's window menu (Ctrl-^, Shift-F10, or the "-" at the left of a title bar) moves
// and resizes boxes that the console places itself, and a box closed while in its move/size
// mode stays the library's move/size window after it is gone, for the next hot key to read.
// No window of the console offers it.

#include <final/final.h>

void withoutWindowMenu(finalcut::FDialog& window);

// A box the library opens over `owner` (the file dialog's own error boxes) loses its window
// menu too; for the owner's onWindowInactive, which it gets when such a box opens.
void withoutWindowMenuOnBoxOf(const finalcut::FDialog& owner);
