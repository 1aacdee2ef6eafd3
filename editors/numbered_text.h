#pragma once
// The dialog texts that carry a number ("Macro %d /", " Position %2d:").

#include <string>

std::string numberedText(const char* format, int number);
