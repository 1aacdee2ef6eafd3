#pragma once
// How the console takes keys from the library's keyboard reader.

#include <functional>

#include "serial/stop_watch.h"

class JogMoves;

// Makes the loop's wait for input end with the key that arrives, and lets Esc be followed
// at once by another key. Call after the terminal is set up.
void installKeyboardInput();

// Hands on, one a pass, the input the console holds itself: what the terminal sent while an
// exchange waited, and the keys the library holds back after a lone Esc, which it would drop
// when its key time-out runs out. For the loop to call after every pass; whether it handed
// on anything.
bool passOnHeldInput();

// Whether passOnHeldInput has more to hand on: the loop's next pass then does not wait.
bool consoleHoldsInput();

// The terminal while an exchange waits: what it sends is held, to be handed on in its order
// after the exchange, and the Stops in it (the status line's Stop key, or a left click on
// its Stop) are found at once. A Stop taken by the driver is held as its turn among the keys.
class TerminalStopWatcher final : public StopWatcher {
public:
    // stopAt: whether the terminal's cell (column, row), from 1, shows the status line's Stop.
    // turn: what the Stop does in its place among the keys, its byte gone ahead.
    TerminalStopWatcher(JogMoves& moves, std::function<bool(int, int)> stopAt,
                        std::function<void()> turn);
    ~TerminalStopWatcher() override;

    int descriptor() const override;
    int takeInput(bool takeStops) override;
    void sendStop(StopPlace place) override;
    // Whether a Stop kept among the keys during a download is still to come; it is then
    // counted as come.
    bool takeKeptStop();

private:
    JogMoves& moves_;  // what sends the Stop
    int stopsKept_ = 0;
};
