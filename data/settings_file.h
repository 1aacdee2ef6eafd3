#pragma once
// torvan.stp in the current directory: the ten motor settings, one byte each, no header.

#include <cstddef>
#include <cstdint>

#include "data/file_problem.h"
#include "data/motor_settings.h"

constexpr size_t SETTINGS_FILE_SIZE = 10;
constexpr const char SETTINGS_FILE_NAME[] = "torvan.stp";

// Into settings; a missing, unreadable or short file, or a name that is no plain file,
// gives the defaults. The console says nothing; the outcome tells why.
FileOutcome readSettingsFile(MotorSettings& settings);
// The first of the three timings outside what the Setup dialog takes, as a BadField that
// names it; ok when all fit. The reader takes any byte, so that the dialog shows it.
FileOutcome timingOutOfRange(const MotorSettings& settings);
// From settings; a failed write leaves the old file, and the console says nothing.
FileOutcome writeSettingsFile(const MotorSettings& settings);
