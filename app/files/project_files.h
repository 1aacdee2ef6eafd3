#pragma once
// The File menu's project commands, in the format of the motion mode given. The
// dispatcher rewrites torvan.cfg after loadProjectDialog and saveProjectDialog (Quit's save
// excepted), never after loadLastProject. A failure names the file and why below the
// command's message.

#include "data/file_state.h"
#include "data/motor_settings.h"

// Each says whether the table was loaded or saved.
bool loadProjectDialog(Project& project, MotionMode mode);  // cmLoadProject
// cmSaveProject, and Quit's "Yes" to saving an edited table.
bool saveProjectDialog(Project& project, MotionMode mode);
bool loadLastProject(Project& project, MotionMode mode);  // cmLoadLast
