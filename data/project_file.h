#pragma once
// Project files on disk, in the format of the motion mode the caller picks.

#include <functional>
#include <optional>
#include <string>

#include "data/motor_settings.h"

// How a failure reaches the operator: the console answers with its error box. Lines are
// separated by '\n'.
using FileErrorReport = std::function<void(const std::string& lines)>;

constexpr const char msgLoadError[] = "Load error !";
constexpr const char msgIncorrectFile[] = "Incorrect file !";
constexpr const char msgSaveError[] = "Save error !";

// Reads the file named by projectPath into the step table: 0, with fileEdited 0; or 1 after
// reporting "Load error !" (it cannot be read) or "Incorrect file !" (another format, or cut
// short), with the table exactly as it was.
int readProjectFile(MotionMode mode, const FileErrorReport& report);

// The motion mode whose format the file at path claims; nothing when it cannot be read or
// is no project file.
std::optional<MotionMode> projectFileMode(const char* path);

// Writes the table to path. An existing file is replaced only once the new one is complete,
// so a failed save, reported as "Save error !", leaves it as it was.
bool writeProjectFile(const char* path, MotionMode mode, const FileErrorReport& report);
