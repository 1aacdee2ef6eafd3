#pragma once
// Config > Motor control setup: edit, check, send and keep the motor settings.

#include <memory>

#include "editors/motor_setup_record.h"
#include "ui/console_dialog.h"

struct DialogRecords;

void motorSetup(DialogRecords& records);
std::unique_ptr<ConsoleDialog> setupDialog(MotorSetupRecord& record);
