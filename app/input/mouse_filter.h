#pragma once
// Puts the mouse button filter between the terminal and the widgets.

#include <string>

void installMouseFilter();

// Hands on a report the console held back while an exchange waited, as though the
// terminal had just sent it; anything but a mouse report is dropped.
void passOnMouseReport(const std::string& report);
