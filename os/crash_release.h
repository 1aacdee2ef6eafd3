#pragma once
// What a crash gives back. A crash ends the program without its destructors, so the
// handler of SIGABRT, SIGSEGV, SIGBUS, SIGILL and SIGFPE gives the serial devices and the
// terminal back itself, then dies of the same signal. Inside a signal handler only
// system calls are safe, so what it gives back is prepared beforehand, in records kept
// in this file's static storage: a handler has no other way to reach the program's data,
// and a record is only read there once it is complete.

#include <termios.h>

namespace os {

// Replaces whatever handled these signals before.
void catchCrashSignals();

// A device to give back: the line settings it was found with, DTR dropped, the
// exclusive mode cleared. The number to forget it by, or -1 when no record is free.
int keepDeviceForCrash(int fd, const termios& found, bool dropDtr, bool exclusive);
void forgetDeviceForCrash(int record);

// The terminal: its settings as found, set through settingsFd, and the screen as a
// shell expects it (main screen, cursor shown, no mouse reports), written to outputFd.
void keepTerminalForCrash(int settingsFd, int outputFd, const termios& found);
void forgetTerminalForCrash();
// Whether the terminal was asked to send Alt as ESC and the key (an xterm's mode 1036): a
// crash then gives the terminal's own setting back too.
void giveBackAltModeOnCrash(bool asked);

// A file to remove, the control socket's: a crash must not leave it for the next console to
// find. The path is copied; a longer one than a socket's address holds is not kept.
void keepPathForCrash(const char* path);
void forgetPathForCrash();

}  // namespace os
