#pragma once
// Asked at Quit while the table has unsaved edits.

#include <memory>

#include "ui/console_dialog.h"

std::unique_ptr<ConsoleDialog> checkSaveDialog();
