#pragma once
// F1 from anywhere in the program: the help window above whatever runs.

#include <cstdint>

// Runs the help window on "torvan.hlp" until it is closed. Returns whether the help command
// is used up: true once the file could be opened, even if the window then could not be
// built; false when the file could not be opened (after the error box), and false at once
// while help is already open. helpOpen is the application's flag, 1 while the help window
// is being opened or shown, so a second F1 does not open another.
bool openHelp(int16_t& helpOpen);
