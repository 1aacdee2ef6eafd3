/*
 * Saves the terminal's settings, registers them for a crash, then clears IXON; the destructor
 * undoes this.
 */
#include "os/terminal_settings.h"

#include "os/crash_release.h"

namespace os {

TerminalSettingsKept::TerminalSettingsKept(int settingsFd, int outputFd) : fd_(settingsFd) {
    // When no settings can be read, kept_ stays false and the destructor restores nothing.
    if (tcgetattr(fd_, &own_) != 0) return;
    kept_ = true;
    keepTerminalForCrash(settingsFd, outputFd, own_);
    termios unstoppable = own_;
    unstoppable.c_iflag &= ~IXON;
    tcsetattr(fd_, TCSANOW, &unstoppable);
}

TerminalSettingsKept::~TerminalSettingsKept() {
    if (!kept_) return;
    forgetTerminalForCrash();
    tcsetattr(fd_, TCSANOW, &own_);
}

}  // namespace os
