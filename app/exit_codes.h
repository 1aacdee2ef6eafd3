#pragma once
// What torvan returns to the shell.

constexpr int EXIT_DONE = 0;         // after Quit, or a scripted command that succeeded
constexpr int EXIT_FAILED = 1;       // a scripted command failed: file, port or controller
constexpr int EXIT_USAGE = 2;        // a wrong command line, or a terminal too small
constexpr int EXIT_NO_TERMINAL = 3;  // the console has no terminal it can use
// A fault of the program itself, as sysexits.h's EX_SOFTWARE: neither the terminal's, nor
// the controller's, nor the operator's.
constexpr int EXIT_INTERNAL_FAULT = 70;
