#pragma once
// Config > Send settings data to control panel: the whole step table into the
// controller, after the operator confirms.

#include <memory>

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "ui/console_dialog.h"

class ControllerLink;

void downloadTable(ControllerLink& link, const StepTable& table,
                   const MotorSettings& settings);  // the command cmDownload
std::unique_ptr<ConsoleDialog> downloadConfirmDialog();
