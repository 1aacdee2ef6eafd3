#pragma once
// torvan.stp in the current directory: the ten motor settings, one byte each, no header.

#include <cstddef>
#include <cstdint>

#include "data/motor_settings.h"

constexpr size_t SETTINGS_FILE_SIZE = 10;
constexpr const char SETTINGS_FILE_NAME[] = "torvan.stp";

// Into motorSettings; a missing, unreadable or short file gives the defaults, silently.
// Whether the file was taken.
bool readSettingsFile();
// From motorSettings; a failed write is silent and leaves the old file.
void writeSettingsFile();
