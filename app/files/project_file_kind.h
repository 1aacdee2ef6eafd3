#pragma once
// What a file on disk is, told by its first token: a project of one motion mode or not
// a project file at all.

#include <optional>
#include <string>

#include "data/motor_settings.h"

// The motion mode whose magic the file starts with; nothing for another file, and for one
// that cannot be read.
std::optional<MotionMode> projectModeOf(const std::string& path);

// "Same time" or "Different time", as the motor setup names the modes.
const char* motionModeName(MotionMode mode);
