#pragma once
// Which project file is current, which were last edited, and whether the table has
// unsaved edits.

#include <cstddef>
#include <cstdint>

#include "data/step_table.h"

constexpr size_t PATH_SIZE = 80;  // up to 79 characters and the terminating zero

// The project of the run: the step table with its file state and paths. The application
// holds it, or a scripted command for its run, and hands it to the flows that need it.
struct Project {
    StepTable stepTable{};
    int16_t fileEdited = 0;  // 1 once an editor stored something since the last load or save
    char projectPath[PATH_SIZE] = {};        // also the title of the editor dialogs
    char lastEditedFile[2][PATH_SIZE] = {};  // indexed by MotionMode; kept in torvan.cfg
};
