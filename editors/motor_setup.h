#pragma once
// Config > Motor control setup: edit, check, send and keep the motor settings.

#include <memory>

#include "data/motor_settings.h"
#include "ui/console_dialog.h"

class ControllerLink;

void motorSetup(ControllerLink& link, MotorSettings& settings);
std::unique_ptr<ConsoleDialog> setupDialog();
