#pragma once
// F1 from anywhere in the program: the help window above whatever runs.

#include <cstdint>

// Runs the help window on "torvan.hlp" to its end. Whether the help command is consumed:
// true once the file could be opened (even if the window then could not be built), false
// when it could not, after the error box, and false at once while help is already open.
// helpOpen, the application's, is 1 while the help window is being opened or shown.
bool openHelp(int16_t& helpOpen);
