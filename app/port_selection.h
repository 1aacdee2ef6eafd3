#pragma once
// Which COM port the controller is on: offered when more than one is present.

#include <cstdint>
#include <memory>

#include "ui/console_dialog.h"

void selectPort();
std::unique_ptr<ConsoleDialog> serialPortDialog(int count, uint16_t& port);  // 0 = COM1

// Tells the operator when the port just set up cannot be used, and why; the exchanges
// would otherwise only fail later.
void reportPortProblem();
