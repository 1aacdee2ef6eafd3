#pragma once
// The terminal's own line settings, kept while a full-screen program runs on it and given
// back at its end, a crash included. Meanwhile the terminal does no output flow control:
// with it Ctrl-S stops the program at its next write until Ctrl-Q, and a screen library
// writes while it starts, before it sets the terminal raw.

#include <termios.h>

namespace os {

class TerminalSettingsKept {
public:
    // settingsFd carries the line settings, outputFd the screen (see crash_release.h).
    TerminalSettingsKept(int settingsFd, int outputFd);
    ~TerminalSettingsKept();
    TerminalSettingsKept(const TerminalSettingsKept&) = delete;
    TerminalSettingsKept& operator=(const TerminalSettingsKept&) = delete;

private:
    int fd_;
    termios own_{};
    bool kept_ = false;
};

}  // namespace os
