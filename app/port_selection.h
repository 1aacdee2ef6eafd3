#pragma once
// Which COM port the controller is on: offered when more than one is present.

#include <cstdint>
#include <memory>

#include "ui/console_dialog.h"

class ControllerLink;
struct Project;

void selectPort(ControllerLink& link, const Project& project);  // torvan.cfg keeps the choice
std::unique_ptr<ConsoleDialog> serialPortDialog(int count, uint16_t& port);  // 0 = COM1

// Tells the operator when the port just set up cannot be used, and why; the exchanges
// would otherwise only fail later.
void reportPortProblem(const ControllerLink& link);
