#pragma once
// Layouts mark a control's hot key as ~X~; the screen library marks it as &X.

#include <string>

std::string hotKeyText(const std::string& tildeText);
