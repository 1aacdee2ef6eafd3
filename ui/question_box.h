#pragma once
// A question answered with Yes or No, every line centred. The focus starts on No: a hasty
// Enter must not do what is asked.

#include <memory>
#include <string>

#include "ui/console_dialog.h"

// lines: separated by '\n'; the answer is cmYes or cmNo.
std::unique_ptr<ConsoleDialog> questionBox(const std::string& title, const std::string& lines);
