/*
 * Builds the line that explains a failed load or save. The message picks the source of the reason:
 * for a load or save error it is the error number, for a refused file a second look at its first
 * token. Any other message yields an empty string.
 */
#include "app/files/file_failure.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "app/files/project_file_kind.h"
#include "data/project_file.h"

namespace {

std::string systemReason(int error, bool writing) {
    switch (error) {
    case ENOENT:
        // Saving creates a missing file, so there ENOENT points to the folder.
        return writing ? "the folder does not exist" : "there is no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the disk is read-only";
    case EISDIR:
        return "it is a folder";
    case ENAMETOOLONG:
        return "the name is too long";
    default:
        return error ? std::strerror(error) : "the system gave no reason";
    }
}

// The loader refuses a file that does not start with the mode's magic, and one that ends
// before the last macro length.
std::string refusalReason(const std::string& path, MotionMode mode) {
    const std::optional<MotionMode> found = projectModeOf(path);
    if (!found) return std::string("it is not a ") + motionModeName(mode) + " project file";
    if (*found != mode)
        return std::string("it is a ") + motionModeName(*found) + " project file, not " +
               motionModeName(mode);
    // The magic fits the mode, which leaves only the loader's other ground for refusal.
    return "it is cut short";
}

}  // namespace

std::string fileFailureLine(const std::string& message, const std::string& path, MotionMode mode,
                            int error) {
    std::string reason;
    if (message == msgLoadError)
        reason = systemReason(error, false);
    else if (message == msgSaveError)
        reason = systemReason(error, true);
    else if (message == msgIncorrectFile)
        reason = refusalReason(path, mode);
    else
        return "";
    // ENOENT while loading job1.dat gives "job1.dat: there is no such file".
    return path + ": " + reason;
}
