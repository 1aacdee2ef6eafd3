#pragma once
// Text from a file or another process, such as a journal's lines or a command line read
// from /proc, reaches the terminal without its control bytes (C0, DEL, and C1 in their
// UTF-8 form): each is shown as '?'.

#include <string>

std::string printable(const std::string& text);
