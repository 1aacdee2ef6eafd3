#pragma once
// The "Move" console: jog the two axes with keys, buttons or a joystick.

#include <final/final.h>

#include <cstdint>

#include "manual/jog_moves.h"
#include "os/joystick.h"
#include "ui/console_dialog.h"

class TMoveDialog final : public ConsoleDialog {
public:
    TMoveDialog(JogMoves& moves, os::Joystick& joystick);
    ~TMoveDialog() override;

private:
    void handleCommand(int command) override;
    void onKeyPress(finalcut::FKeyEvent* event) override;
    void onTimer(finalcut::FTimerEvent* event) override;

    void jog(JogAction action);
    void leave();  // leaves manual mode; only Cancel and Esc do it
    void poll();
    void pace();
    void showCounters();
    void setMultiplier(int16_t multiplier);

    JogMoves& moves_;
    os::Joystick& joystick_;
    finalcut::FLabel* countXText_ = nullptr;
    finalcut::FLabel* countYText_ = nullptr;
    finalcut::FLabel* multiplierText_ = nullptr;
    JogQueue queue_;
    StickAfterStop stick_;
    int timer_ = 0;
    int interval_ = 0;           // milliseconds
    bool countersStale_ = true;  // so the first poll comes at once and finds a stick
    bool closed_ = false;
};

void directMove(JogMoves& moves, os::Joystick& joystick);
