#pragma once
// Why one of the program's files could not be read or written: what the console can tell
// the operator below its own message.

#include <cstdint>
#include <string>

#include "data/motor_settings.h"
#include "os/result.h"

enum class FileProblem : uint8_t {
    None,
    Missing,
    NotAFile,  // a folder, a pipe, a device: nothing the console reads or replaces
    PermissionDenied,
    DiskFull,
    ReadOnly,         // the disk
    ReadOnlyFile,     // the file: no write permission, kept also for root
    ForeignLink,      // a link in a shared folder that neither the user nor its owner made
    NotAProjectFile,  // the first token is no magic of either motion mode
    OtherMode,        // a project file of the other motion mode
    CutShort,
    BadField,  // a field that is no number of its kind, or one the editors would refuse
    Failed,    // any other refusal of the system
};

// The detail is one line for the operator where the problem alone says too little (which
// field of which line, what kind of thing the name is).
using FileOutcome = Result<FileProblem>;

FileOutcome outcomeOfError(int error);
// For a name that exists but is no plain file; mode as stat gives it.
FileOutcome notAFile(unsigned mode);

// The line below the console's message, "path: why". expected is the motion mode the
// console reads and writes, which the reason names when a file is not of that mode.
// writing is true for a save: a missing name then means its folder is missing.
std::string problemLine(const std::string& path, const FileOutcome& outcome, MotionMode expected,
                        bool writing);
