#pragma once
// Config > Send settings data to control panel: the whole step table into the
// controller, after the operator confirms. The record of what the controller holds is
// updated from how the download ended.

#include <memory>

#include "data/file_state.h"
#include "data/motor_settings.h"
#include "ui/console_dialog.h"

class ControllerHolding;
class ControllerLink;

void downloadTable(ControllerLink& link, const Project& project, const MotorSettings& settings,
                   ControllerHolding& holding);  // the command cmDownload
std::unique_ptr<ConsoleDialog> downloadConfirmDialog();
