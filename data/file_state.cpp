/*
 * Defines three zero-initialised objects that last for the whole run.
 */
#include "data/file_state.h"

int16_t fileEdited = 0;
char projectPath[PATH_SIZE];
char lastEditedFile[2][PATH_SIZE];
