#include "manual/jog_moves.h"

#include <algorithm>

#include "os/wire.h"
#include "serial/controller_protocol.h"
#include "serial/serial_port.h"

int16_t moveMultiplier = 1;
int32_t moveCountX = 0;
int32_t moveCountY = 0;

namespace {

constexpr int16_t STICK_LOW = 60;
constexpr int16_t STICK_HIGH = 140;

uint32_t stopsSent = 0;
int stopsAhead = 0;  // sent, their turn among the keys still to come

bool contains(const std::vector<JogAction>& actions, JogAction action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

struct JogRoute {
    int32_t* counter;
    int sign;
    uint8_t stepByte;  // at multiplier 1
    uint8_t dirBits;   // of the relative move
    bool xAxis;
};

JogRoute routeOf(JogAction action) {
    switch (action) {
    case JogAction::XMinus:
        return {&moveCountX, -1, DEV_JOG_X_MINUS, 0, true};
    case JogAction::XPlus:
        return {&moveCountX, 1, DEV_JOG_X_PLUS, DEV_X_POSITIVE, true};
    case JogAction::YPlus:
        return {&moveCountY, 1, DEV_JOG_Y_PLUS, DEV_Y_POSITIVE, false};
    case JogAction::YMinus:
        break;
    }
    return {&moveCountY, -1, DEV_JOG_Y_MINUS, 0, false};
}

}  // namespace

void performJog(JogAction action) {
    const JogRoute route = routeOf(action);
    const int m = moveMultiplier;
    *route.counter += route.sign * m;
    if (m == 1) {
        sendByte(route.stepByte);
        return;
    }
    const uint16_t distance = uint16_t(m);
    moveRelative(route.dirBits, route.xAxis ? distance : 0, route.xAxis ? 0 : distance);
}

void stopMoves() {
    sendByte(DEV_STOP);
    ++stopsSent;
}

void stopAhead() {
    stopMoves();
    ++stopsAhead;
}

void stopTurn() {
    if (stopsAhead > 0) --stopsAhead;
    ++stopsSent;
}

StopNotice::StopNotice() : seen_(stopsSent) {}

bool StopNotice::stoppedSinceLastLook() {
    const bool stopped = seen_ != stopsSent;
    seen_ = stopsSent;
    return stopped;
}

void JogQueue::request(JogAction action) {
    dropIfStopped();
    if (stopsAhead > 0) return;  // asked for before a Stop that has gone out
    if (moveMultiplier == 1) {
        performJog(action);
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
    performJog(next);
}

std::vector<JogAction> joystickActions(int16_t x, int16_t y) {
    std::vector<JogAction> actions;
    if (x < STICK_LOW && x != 0) actions.push_back(JogAction::XMinus);
    if (x > STICK_HIGH) actions.push_back(JogAction::XPlus);
    if (y < STICK_LOW && y != 0) actions.push_back(JogAction::YPlus);
    if (y > STICK_HIGH) actions.push_back(JogAction::YMinus);
    return actions;
}

std::vector<JogAction> StickAfterStop::pass(const std::vector<JogAction>& asked) {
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
