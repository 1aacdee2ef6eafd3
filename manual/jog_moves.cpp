#include "manual/jog_moves.h"

#include <algorithm>

#include "serial/controller_protocol.h"
#include "serial/serial_port.h"

int16_t moveMultiplier = 1;
int32_t moveCountX = 0;
int32_t moveCountY = 0;

namespace {

constexpr int16_t STICK_LOW = 60;
constexpr int16_t STICK_HIGH = 140;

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

void JogQueue::request(JogAction action) {
    if (moveMultiplier == 1) {
        performJog(action);
        return;
    }
    if (std::find(pending_.begin(), pending_.end(), action) == pending_.end())
        pending_.push_back(action);
}

void JogQueue::sendPending() {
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
