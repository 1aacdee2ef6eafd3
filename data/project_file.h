#pragma once
// Project files on disk, in the format of the motion mode the caller picks.

#include <functional>
#include <string>

#include "data/file_problem.h"
#include "data/motor_settings.h"

// How a failure reaches the operator: the console answers with its error box. Lines are
// separated by '\n'.
using FileErrorReport = std::function<void(const std::string& lines)>;

constexpr const char msgLoadError[] = "Load error !";
constexpr const char msgIncorrectFile[] = "Incorrect file !";
constexpr const char msgSaveError[] = "Save error !";

// The file at path into the step table, with fileEdited 0; on failure the table is exactly
// as it was, and the outcome tells why (readProjectText's refusals among them).
FileOutcome loadProjectFile(const char* path, MotionMode mode);

// The table to path. An existing file is replaced only once the new one is complete, so a
// failed save leaves it as it was.
FileOutcome saveProjectFile(const char* path, MotionMode mode);

// loadProjectFile on projectPath: 0; or 1 after reporting "Load error !" (it cannot be read,
// or is no plain file) or "Incorrect file !" (not a project file of mode's format, cut
// short, or a field that is no number of its kind), with the outcome's detail on the next
// line when it has one.
int readProjectFile(MotionMode mode, const FileErrorReport& report);

// saveProjectFile, reporting a failure as "Save error !" and the outcome's detail.
bool writeProjectFile(const char* path, MotionMode mode, const FileErrorReport& report);
