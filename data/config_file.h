#pragma once
// torvan.cfg in the current directory: the chosen port and the last edited project of each
// motion mode (lastEditedFile) on the disk.

#include <cstdint>

#include "data/file_problem.h"
#include "data/file_state.h"

constexpr const char CONFIG_FILE_NAME[] = "torvan.cfg";

struct ConfigReading {
    bool found;         // false: there was none, so COM1 was written at once
    int16_t portIndex;  // a port the machine does not have reads as COM1
    FileOutcome read;   // why it was not found
};

enum class MissingConfig { WriteDefault, LeaveMissing };

// Reads the file into lastEditedFile with the port rule for portCount ports. A file that
// cannot be read (missing, or a name that is no plain file) is written at once with COM1
// and the current names, and the caller lets the operator choose the port; a run that
// writes no file leaves it missing.
ConfigReading readConfigFile(Project& project, int16_t portCount,
                             MissingConfig missing = MissingConfig::WriteDefault);
// Replaces the file atomically; a failed write leaves the old file, and the console says
// nothing.
FileOutcome writeConfigFile(const Project& project, int16_t portIndex);
