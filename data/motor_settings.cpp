/*
 * Names the motion modes and maps any integer to one of them.
 */
#include "data/motor_settings.h"

const char* motionModeName(MotionMode mode) {
    return mode == DifferentTime ? "Different time" : "Same time";
}

MotionMode motionModeOf(int choice) { return choice > 0 ? DifferentTime : SameTime; }
