#pragma once
// How the console takes keys from the library's keyboard reader.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input/key_code_fallbacks.h"
#include "serial/stop_watch.h"

class JogMoves;

// Makes the loop's wait for input end with the key that arrives, and lets Esc be followed
// at once by another key. Call after the terminal is set up.
void installKeyboardInput();

// The terminal while an exchange waits: what it sends is held, to be handed on in its order
// after the exchange, and the Stops in it (the status line's Stop key, or a left click on
// its Stop) are found at once. A Stop taken by the driver is held as its turn among the keys.
// Also holds the keys that came at once after a lone Esc, which the library would drop when
// its key time-out runs out. The application owns the one of the run; make it after
// installKeyboardInput.
class TerminalStopWatcher final : public StopWatcher {
public:
    // stopAt: whether the terminal's cell (column, row), from 1, shows the status line's Stop.
    // turn: what the Stop does in its place among the keys, its byte gone ahead.
    TerminalStopWatcher(JogMoves& moves, std::function<bool(int, int)> stopAt,
                        std::function<void()> turn);
    ~TerminalStopWatcher() override;
    TerminalStopWatcher(const TerminalStopWatcher&) = delete;
    TerminalStopWatcher& operator=(const TerminalStopWatcher&) = delete;

    int descriptor() const override;
    int takeInput(bool takeStops) override;
    void stopSent(StopPlace place) override;
    // Whether a Stop kept among the keys during a download is still to come; it is then
    // counted as come.
    bool takeKeptStop();

    // Hands one key or mouse report of what is held to the library's reader. For the loop
    // to call after every pass; whether it handed on anything.
    bool passOnHeldInput();
    // Whether it has more to hand on: the loop's next pass then does not wait.
    bool holdsInput() const;
    // A Stop from elsewhere, its byte gone ahead: it takes its turn after what is held now,
    // as the status line's Stop pressed at this moment would.
    void holdStopTurn() { held_.push_back({"", true}); }
    // A key read that stands for another, given as the terminal's bytes for that one:
    // handed on in its turn after what is held.
    void holdInstead(const std::string& bytes);
    // Whether the key before this one was a lone Esc, a moment ago; it counts once. Esc and
    // then a letter stand for Alt with it where a terminal's Alt reaches the console not at
    // all. Make the watcher before the loop's first key.
    bool escapeCameJustBefore();

private:
    // A whole key or mouse report in the terminal's bytes, or the turn of a Stop already sent.
    struct Held {
        std::string bytes;
        bool stopTurn = false;
    };

    bool isStop(const std::string& bytes) const;
    bool endsStopClick(const std::string& bytes, std::size_t& pressAt);
    int splitHeld(bool takeStops);
    bool readTerminal();
    void takeLibraryBuffer();
    void passOn(const Held& input);
    void sendLoneEscape();

    JogMoves& moves_;    // what keeps the account of the Stops
    int stopsKept_ = 0;  // kept among the keys during a download, not yet come to
    std::function<bool(int, int)> stopShownAt_;
    std::function<void()> stopTurnAction_;
    std::vector<KeyCode> knownCodes_;  // the terminal's, in the order the library looks them up
    std::vector<std::string> knownSequences_;
    std::deque<Held> held_;                   // taken from the terminal or the library
    std::string tail_;                        // the start of a key still on its way
    std::optional<std::size_t> stopPressAt_;  // a left press on the Stop, in held_
    // When the last key handed on was a lone Esc, and when it came.
    std::optional<std::chrono::steady_clock::time_point> loneEscapeAt_;
};
