#pragma once
// torvan --control PATH COMMAND: one command to the console listening at PATH, its answer
// line on standard output. Exit 0 when the console answered "ok":true; 1 when it answered
// otherwise, or nothing, with the reason on standard error.

#include <string>

int scriptedControl(const std::string& path, const std::string& command);
