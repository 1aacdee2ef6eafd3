#pragma once
// Asked before a save replaces a file that is not the current project.

#include <memory>
#include <string>

#include "ui/console_dialog.h"

// what: the first line, such as "job1.dat already exists."; the answer is cmYes or cmNo,
// and the focus starts on No.
std::unique_ptr<ConsoleDialog> replaceQuestion(const std::string& what);
