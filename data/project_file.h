#pragma once
// Project files on disk, in the format of the motion mode the caller picks.

#include <functional>
#include <optional>
#include <string>

#include "data/file_problem.h"
#include "data/file_state.h"
#include "data/motor_settings.h"

// How a failure reaches the operator: the console answers with its error box. Lines are
// separated by '\n'.
using FileErrorReport = std::function<void(const std::string& lines)>;

constexpr const char msgLoadError[] = "Load error !";
constexpr const char msgIncorrectFile[] = "Incorrect file !";
constexpr const char msgSaveError[] = "Save error !";

// The file at path into the step table, with fileEdited 0; on failure the table is exactly
// as it was, and the outcome tells why (readProjectText's refusals among them).
FileOutcome loadProjectFile(Project& project, const char* path, MotionMode mode);

// The table to path. An existing file is replaced only once the new one is complete, so a
// failed save leaves it as it was.
FileOutcome saveProjectFile(const Project& project, const char* path, MotionMode mode);

// loadProjectFile on projectPath: 0; or 1 after reporting "Load error !" (it cannot be read,
// or is no plain file) or "Incorrect file !" (not a project file of mode's format, cut
// short, or a field that is no number of its kind or outside its range), with the file and
// the reason on the next line.
int readProjectFile(Project& project, MotionMode mode, const FileErrorReport& report);

// The motion mode whose format the file at path claims; nothing when it cannot be read or
// is no project file.
std::optional<MotionMode> projectFileMode(const char* path);

// saveProjectFile, reporting a failure as "Save error !" with the file and the reason.
FileOutcome writeProjectFile(const Project& project, const char* path, MotionMode mode,
                             const FileErrorReport& report);
