#pragma once
// The File menu's project commands, in the format of the current motion mode. The
// dispatcher rewrites torvan.cfg after loadProjectDialog and saveProjectDialog (Quit's save
// excepted), never after loadLastProject. A failure names the file and why below the
// command's message.

// Each says whether the table was loaded or saved.
bool loadProjectDialog();  // cmLoadProject
// cmSaveProject, and Quit's "Yes" to saving an edited table.
bool saveProjectDialog();
bool loadLastProject();  // cmLoadLast
