#pragma once
// The moves of the direct-move console, free of the screen: the step counters, the
// multiplier, the queue that keeps a held key from piling up moves behind a slow
// controller, and the Stop that nothing asked for before it outlives.

#include <cstdint>
#include <vector>

enum class JogAction { XMinus, XPlus, YPlus, YMinus };

extern int16_t moveMultiplier;  // 1, 10 or 100
extern int32_t moveCountX;      // what the console has sent, summed up
extern int32_t moveCountY;

// Changes the counter first, then sends: one step byte at multiplier 1, a relative move
// that waits for the controller's reply at 10 and 100.
void performJog(JogAction action);

// Sends the stop byte. Whatever was asked for before it never goes out: a move waiting in
// a queue is dropped, and a stick still held off centre moves again only once it has
// been let go or turned another way.
void stopMoves();

// A Stop asked for while an exchange waits goes out at once, ahead of the keys typed before
// it, which are handled only after the exchange: stopAhead sends the byte and holds back
// every move asked for until stopTurn, called where the Stop stands among the keys, which
// drops what they queued, as stopMoves would, without a second byte.
void stopAhead();
void stopTurn();

// Whether a Stop went out since the last look; the first look sees none.
class StopNotice {
public:
    StopNotice();
    bool stoppedSinceLastLook();

private:
    uint32_t seen_;
};

// Key and button moves. At multiplier 1 they go out at once. At 10 and 100 each move waits
// for the controller, and a held key keeps repeating meanwhile: the repeats of one action
// that arrive before it could be sent collapse into one, so once the key is let go at most
// one more move goes out.
class JogQueue {
public:
    void request(JogAction action);
    void sendPending();  // the console's poll: at most one waiting move
    bool waiting() const { return !pending_.empty(); }

private:
    void dropIfStopped();

    std::vector<JogAction> pending_;
    StopNotice stops_;
};

// The moves a joystick reading asks for, X before Y: below 60 (but not the 0 of an absent
// stick) is left or up, above 140 right or down.
std::vector<JogAction> joystickActions(int16_t x, int16_t y);

// The stick's moves of one poll with those held back that a Stop came in front of.
class StickAfterStop {
public:
    std::vector<JogAction> pass(const std::vector<JogAction>& asked);

private:
    StopNotice stops_;
    std::vector<JogAction> lastAsked_;
    std::vector<JogAction> heldBack_;  // deflected since before the last Stop
};
