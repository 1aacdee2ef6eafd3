#pragma once
// Which project file is current, which were last edited, and whether the table has
// unsaved edits.

#include <cstddef>
#include <cstdint>

constexpr size_t PATH_SIZE = 80;  // up to 79 characters and the terminating zero

extern int16_t fileEdited;  // 1 once an editor stored something since the last load or save
extern char projectPath[PATH_SIZE];        // also the title of the editor dialogs
extern char lastEditedFile[2][PATH_SIZE];  // indexed by MotionMode; kept in torvan.cfg
