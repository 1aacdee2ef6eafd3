#pragma once
// Why a project file could not be loaded or saved, for the line below the command's
// message. The one place that tells it: from the system's error number of the failed call
// and from what the file turns out to be.

#include <string>

#include "data/motor_settings.h"

// message is what the loader or writer reported for path; error the errno of the call that
// failed. Empty when message already carries its reason, or names no failure of a file.
std::string fileFailureLine(const std::string& message, const std::string& path, MotionMode mode,
                            int error);
