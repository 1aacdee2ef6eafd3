#pragma once
// Config > Motor control setup: edit, check, send and keep the motor settings.

#include <memory>

#include "ui/console_dialog.h"

class ControllerLink;

void motorSetup(ControllerLink& link);
std::unique_ptr<ConsoleDialog> setupDialog();
