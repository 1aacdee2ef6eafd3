#pragma once
// Help > About: the product title and the makers' contact lines.

#include <memory>

#include "ui/console_dialog.h"

void showAbout(const char* titleText);
std::unique_ptr<ConsoleDialog> aboutDialog(const char* titleText);
