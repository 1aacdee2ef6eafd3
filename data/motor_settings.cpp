#include "data/motor_settings.h"

MotorSettings motorSettings;

const char* motionModeName(MotionMode mode) {
    return mode == DifferentTime ? "Different time" : "Same time";
}
