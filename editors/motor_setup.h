#pragma once
// Config > Motor control setup: edit, check, send and keep the motor settings.

#include <memory>

#include "data/motor_settings.h"
#include "editors/motor_setup_record.h"
#include "ui/console_dialog.h"

class ControllerHolding;
class ControllerLink;
struct DialogRecords;

// The settings sent are noted in holding, with whether the controller acknowledged them.
void motorSetup(ControllerLink& link, MotorSettings& settings, DialogRecords& records,
                ControllerHolding& holding);
std::unique_ptr<ConsoleDialog> setupDialog(MotorSetupRecord& record);
