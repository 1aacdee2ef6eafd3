#pragma once
// Config > Motor control setup: edit, check, send and keep the motor settings.

#include <memory>

#include "ui/console_dialog.h"

void motorSetup();
std::unique_ptr<ConsoleDialog> setupDialog();
