#pragma once
// Where an edited table goes when the session ends before the operator could save it: an
// internal fault, the terminal hung up, or the system asked the program to end. It goes to
// a new file beside the project, as an editor keeps a buffer its terminal lost:
// NAME.save, or NAME.save.1 to NAME.save.9 when an earlier rescue holds that name; when
// the project's folder takes none, the same names of its file in the working directory.
// The project itself, an earlier rescue and whatever a link of those names points to are
// never written.

#include <string>

#include "data/file_problem.h"
#include "data/file_state.h"
#include "data/motor_settings.h"

struct Rescue {
    std::string path;  // where the table went, or was to go
    FileOutcome outcome;
};

// The table of project, in mode's format, written whole under the first free name; on
// failure, why it could not go beside the project.
Rescue rescueProject(const Project& project, MotionMode mode);
