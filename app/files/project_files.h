#pragma once
// The File menu's project commands, in the format of the current motion mode. The
// dispatcher rewrites torvan.cfg after loadProjectDialog and saveProjectDialog (Quit's save
// excepted), never after loadLastProject.

void loadProjectDialog();  // cmLoadProject
void saveProjectDialog();  // cmSaveProject, and Quit's "Yes" to saving an edited table
void loadLastProject();    // cmLoadLast
