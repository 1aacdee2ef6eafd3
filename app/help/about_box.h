#pragma once
// Help > About: the product title and the makers' contact lines.

#include <memory>

#include "ui/console_dialog.h"

void showAbout();
std::unique_ptr<ConsoleDialog> aboutDialog();
