#pragma once
// What the File menu's project commands leave behind in projectPath, lastEditedFile,
// fileEdited and the step table once the operator has chosen a file. The dialogs and the
// rewrite of torvan.cfg are the caller's. A chosen name that no project path can hold is
// reported below the command's error message and changes nothing.

#include <string>

#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/project_file.h"

// The file chosen in the load dialog (the dialog's directory and the name in it) becomes
// projectPath, and lastEditedFile of mode once it has loaded.
void loadChosenProject(Project& project, const std::string& directory, const std::string& name,
                       MotionMode mode, const FileErrorReport& report);

// The file chosen in the save dialog becomes projectPath; once it is written, lastEditedFile
// of mode too, and fileEdited is 0.
void saveChosenProject(Project& project, const std::string& directory, const std::string& name,
                       MotionMode mode, const FileErrorReport& report);

// The remembered file of mode becomes projectPath and is loaded; nothing is remembered anew.
void loadLastEditedProject(Project& project, MotionMode mode, const FileErrorReport& report);
