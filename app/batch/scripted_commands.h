#pragma once
// The commands a production line runs without an operator: the same exchanges as the
// menus, on standard error instead of the screen. Each returns the program's exit code.

#include <cstdint>
#include <string>

// The project file into the step table, checked against torvan.stp's motion mode, and
// the table into the controller on COM port portIndex (0..3).
int scriptedDownload(const std::string& projectFile, int16_t portIndex);
// torvan.stp's settings into the controller on COM port portIndex.
int scriptedSendSettings(int16_t portIndex);
