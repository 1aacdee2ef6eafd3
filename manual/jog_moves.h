#pragma once
// The moves of the direct-move console, free of the screen: the step counters, the
// multiplier, the queue that keeps a held key from piling up moves behind a slow
// controller, and the Stop, which cancels every move asked for before it.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "os/clock.h"
#include "serial/stop_watch.h"

class ControllerLink;

enum class JogAction { XMinus, XPlus, YPlus, YMinus };

// What the jogging keeps for the whole run, whichever opening of the console it is: the
// counters, the multiplier and the Stops sent. The application holds the one of the run.
class JogMoves {
public:
    explicit JogMoves(ControllerLink& link) : link_(link) {}
    JogMoves(const JogMoves&) = delete;
    JogMoves& operator=(const JogMoves&) = delete;

    ControllerLink& link() const { return link_; }

    int16_t moveMultiplier = 1;  // 1, 10 or 100
    int32_t moveCountX = 0;      // what the console has sent, summed up
    int32_t moveCountY = 0;

    // Changes the counter first, then sends: one step byte at multiplier 1, a relative
    // move that waits for the controller's reply at 10 and 100.
    void performJog(JogAction action);

    // Sends the stop byte. Whatever was asked for before it never goes out: a move waiting
    // in a queue is dropped, and a stick still held off centre moves again only once it
    // has been let go or turned another way. asked: where the Stop went out, for the
    // listener: at once, or after what it waited for (Kept: after the download).
    void stopMoves(StopPlace asked = StopPlace::AtOnce);
    // The dispatcher's second byte of a Stop the filter has sent: not told again.
    void repeatStop();
    // Told of each Stop the operator gave, after its byte has gone out.
    void setStopListener(std::function<void(StopPlace)> listener);

    // A Stop pressed while an exchange waits goes out at once, from the link, though the
    // keys typed before it are handled only after the exchange. stopSentAhead counts the
    // byte and holds back every move until stopTurn, which the console calls when it comes
    // to the Stop's place among those keys: stopTurn drops the moves they queued, as
    // stopMoves does, and sends no second byte. place: where the link sent it, for the
    // listener.
    void stopSentAhead(StopPlace place = StopPlace::AtOnce);
    void stopTurn();

    uint32_t stopsSent() const { return stopsSent_; }
    bool stopAheadOfKeys() const { return stopsAhead_ > 0; }

    // A joystick button held down sends its byte, at most twice a second.
    void sendButton(int button, bool held, uint8_t byte);

private:
    ControllerLink& link_;
    std::function<void(StopPlace)> stopListener_;
    uint32_t stopsSent_ = 0;
    int stopsAhead_ = 0;  // Stops sent whose place among the held keys is not reached yet
    std::array<os::MonotonicClock::time_point, 2> buttonSentAt_{};  // when each last sent
};

// Whether a Stop went out since the last look; the first look sees none.
class StopNotice {
public:
    explicit StopNotice(const JogMoves& moves);
    bool stoppedSinceLastLook();

private:
    const JogMoves& moves_;
    uint32_t seen_;
};

// Key and button moves. At multiplier 1 they go out at once. At 10 and 100 each move waits
// for the controller, and a held key keeps repeating meanwhile: the repeats of one action
// that arrive before it could be sent collapse into one, so once the key is let go at most
// one more move goes out.
class JogQueue {
public:
    explicit JogQueue(JogMoves& moves) : moves_(moves), stops_(moves) {}
    void request(JogAction action);
    void sendPending();  // the console's poll: at most one waiting move
    bool waiting() const { return !pending_.empty(); }

private:
    void dropIfStopped();

    JogMoves& moves_;
    std::vector<JogAction> pending_;
    StopNotice stops_;
};

// The moves a joystick reading asks for, X before Y: below 60 (but not the 0 of an absent
// stick) is left or up, above 140 right or down.
std::vector<JogAction> joystickActions(int16_t x, int16_t y);

// The moves of one joystick poll, less those of a stick that was already off centre when
// the last Stop went out.
class StickAfterStop {
public:
    explicit StickAfterStop(const JogMoves& moves) : stops_(moves) {}
    std::vector<JogAction> pass(const std::vector<JogAction>& asked);

private:
    StopNotice stops_;
    std::vector<JogAction> lastAsked_;
    std::vector<JogAction> heldBack_;  // off centre since before the last Stop
};
