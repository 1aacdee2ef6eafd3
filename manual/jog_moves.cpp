/*
 * Turns jog requests into controller bytes and keeps moves asked for earlier from following a
 * Stop. Key and button moves pass through JogQueue, joystick readings through joystickActions and
 * StickAfterStop, and both routes end in JogMoves::performJog. Each Stop raises stopsSent_, and
 * every StopNotice compares that count with the one it saw last, so the queue and the stick each
 * notice a Stop by themselves, at their own next look.
 */
#include "manual/jog_moves.h"

#include <algorithm>
#include <utility>

#include "os/wire.h"
#include "serial/controller_protocol.h"
#include "serial/serial_port.h"

namespace {

constexpr int16_t STICK_LOW = 60;
constexpr int16_t STICK_HIGH = 140;

// A held joystick button repeats its byte at most twice a second.
constexpr auto BUTTON_REPEAT = std::chrono::milliseconds(500);

bool contains(const std::vector<JogAction>& actions, JogAction action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

struct JogRoute {
    int32_t JogMoves::*counter;
    int sign;
    uint8_t stepByte;  // at multiplier 1
    uint8_t dirBits;   // of the relative move
    bool xAxis;
};

JogRoute routeOf(JogAction action) {
    switch (action) {
    case JogAction::XMinus:
        return {&JogMoves::moveCountX, -1, DEV_JOG_X_MINUS, 0, true};
    case JogAction::XPlus:
        return {&JogMoves::moveCountX, 1, DEV_JOG_X_PLUS, DEV_X_POSITIVE, true};
    case JogAction::YPlus:
        return {&JogMoves::moveCountY, 1, DEV_JOG_Y_PLUS, DEV_Y_POSITIVE, false};
    case JogAction::YMinus:
        break;
    }
    return {&JogMoves::moveCountY, -1, DEV_JOG_Y_MINUS, 0, false};
}

}  // namespace

void JogMoves::performJog(JogAction action) {
    const JogRoute route = routeOf(action);
    const int m = moveMultiplier;
    this->*route.counter += route.sign * m;
    if (m == 1) {
        link_.sendByte(route.stepByte);
        return;
    }
    // The distance carries no sign; dirBits holds the direction, with 0 for minus. XMinus at
    // multiplier 10 lowers moveCountX by 10 and sends 10 for X and 0 for Y.
    const uint16_t distance = uint16_t(m);
    moveRelative(link_, route.dirBits, route.xAxis ? distance : 0, route.xAxis ? 0 : distance);
}

void JogMoves::stopMoves(StopPlace asked) {
    repeatStop();
    if (stopListener_) stopListener_(asked);
}

void JogMoves::repeatStop() {
    link_.sendByte(DEV_STOP);
    ++stopsSent_;
}

void JogMoves::setStopListener(std::function<void(StopPlace)> listener) {
    stopListener_ = std::move(listener);
}

void JogMoves::stopSentAhead(StopPlace place) {
    ++stopsSent_;
    ++stopsAhead_;
    if (stopListener_) stopListener_(place);
}

void JogMoves::stopTurn() {
    if (stopsAhead_ > 0) --stopsAhead_;
    // Counted although no byte goes out here: the changed count is what makes JogQueue drop the
    // moves queued by keys typed before the Stop.
    ++stopsSent_;
}

void JogMoves::sendButton(int button, bool held, uint8_t byte) {
    if (!held) return;
    const auto now = os::MonotonicClock::now();
    auto& sentAt = buttonSentAt_[static_cast<std::size_t>(button)];
    // A zero time point marks a button that has not sent yet, so its first press goes out at once.
    // Letting go does not reset the time, so quick taps are limited too.
    if (sentAt != os::MonotonicClock::time_point{} && now - sentAt < BUTTON_REPEAT) return;
    sentAt = now;
    link_.sendByte(byte);
}

StopNotice::StopNotice(const JogMoves& moves) : moves_(moves), seen_(moves.stopsSent()) {}

bool StopNotice::stoppedSinceLastLook() {
    const bool stopped = seen_ != moves_.stopsSent();
    seen_ = moves_.stopsSent();
    return stopped;
}

void JogQueue::request(JogAction action) {
    // Looks for a Stop before adding anything. Otherwise the next look would also clear this
    // request, which came after the Stop.
    dropIfStopped();
    if (moves_.stopAheadOfKeys()) return;  // asked for before a Stop that has gone out
    if (moves_.moveMultiplier == 1) {
        moves_.performJog(action);
        return;
    }
    if (!contains(pending_, action)) pending_.push_back(action);
}

void JogQueue::dropIfStopped() {
    if (stops_.stoppedSinceLastLook()) pending_.clear();
}

void JogQueue::sendPending() {
    dropIfStopped();
    if (pending_.empty()) return;
    const JogAction next = pending_.front();
    pending_.erase(pending_.begin());
    moves_.performJog(next);
}

std::vector<JogAction> joystickActions(int16_t x, int16_t y) {
    std::vector<JogAction> actions;
    // The axes are judged separately, so a diagonal gives two moves: x 30 and y 150 ask for XMinus
    // and YMinus. 60 and 140 themselves still count as centre.
    if (x < STICK_LOW && x != 0) actions.push_back(JogAction::XMinus);
    if (x > STICK_HIGH) actions.push_back(JogAction::XPlus);
    if (y < STICK_LOW && y != 0) actions.push_back(JogAction::YPlus);
    if (y > STICK_HIGH) actions.push_back(JogAction::YMinus);
    return actions;
}

std::vector<JogAction> StickAfterStop::pass(const std::vector<JogAction>& asked) {
    // Must come before lastAsked_ is replaced, since the previous reading tells what was held when
    // the Stop went out. With XPlus held, then a Stop, then XPlus and YPlus together, only YPlus
    // passes.
    if (stops_.stoppedSinceLastLook()) heldBack_ = lastAsked_;
    lastAsked_ = asked;
    // A direction let go is free again.
    heldBack_.erase(std::remove_if(heldBack_.begin(), heldBack_.end(),
                                   [&](JogAction held) { return !contains(asked, held); }),
                    heldBack_.end());
    std::vector<JogAction> passed;
    for (const JogAction action : asked)
        if (!contains(heldBack_, action)) passed.push_back(action);
    return passed;
}
