#pragma once
// An xterm sends Alt with a letter as ESC and the letter only when asked; otherwise it sets
// the letter's eighth bit. The library asks only when TERM names an xterm, so under
// TERM=vt100 or TERM=linux in a real xterm Alt reached no menu. The console asks as well
// wherever the library's detection, or the xterm itself, says it is one, and gives the
// setting back at its end, a crash included.
class EscapeBeforeAlt {
public:
    EscapeBeforeAlt();  // after the terminal is set up
    ~EscapeBeforeAlt();
    EscapeBeforeAlt(const EscapeBeforeAlt&) = delete;
    EscapeBeforeAlt& operator=(const EscapeBeforeAlt&) = delete;

private:
    bool asked_ = false;  // here, not by the library, which gives its own back
};
