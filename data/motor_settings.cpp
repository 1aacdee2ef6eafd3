#include "data/motor_settings.h"

MotorSettings motorSettings;
