#pragma once
// How the console takes keys from the library's keyboard reader.

#include <functional>

#include "serial/stop_watch.h"

class JogMoves;

// Makes the loop's wait for input end with the key that arrives, and lets Esc be followed
// at once by another key. Call after the terminal is set up.
void installKeyboardInput();

// Hands one key or mouse report a pass to the library's reader, of the input the console
// has kept back: what the terminal sent while an exchange waited, and the keys that came
// at once after a lone Esc, which the library would drop when its key time-out runs out.
// For the loop to call after every pass; whether it handed on anything.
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
    void stopSent() override;

private:
    JogMoves& moves_;  // what keeps the account of the Stops
};
