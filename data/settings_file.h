#pragma once
// torvan.stp in the current directory: the ten motor settings, one byte each, no header.

#include <cstddef>
#include <cstdint>

#include "data/motor_settings.h"

constexpr size_t SETTINGS_FILE_SIZE = 10;
constexpr const char SETTINGS_FILE_NAME[] = "torvan.stp";

// The file's bytes from the record and back; the 0/1 choices read above 1 become 1,
// the three timings are taken as they stand (the Setup dialog checks them).
void encodeSettings(const MotorSettings& settings, uint8_t (&bytes)[SETTINGS_FILE_SIZE]);
MotorSettings decodeSettings(const uint8_t (&bytes)[SETTINGS_FILE_SIZE]);

// Into motorSettings; a missing, unreadable or short file gives the defaults, silently.
void readSettingsFile();
// From motorSettings; a failed write is silent and leaves the old file.
void writeSettingsFile();
