/*
 * Turns errno values and stat modes into a FileOutcome, and a FileOutcome into the line the
 * operator reads. The first two steps meet for folders: an EISDIR error goes through notAFile, so
 * a folder is described alike whether a call refused it or its mode gave it away. The wording of
 * the line depends on the problem, the expected mode and the direction of the transfer.
 */
#include "data/file_problem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

FileOutcome outcomeOfError(int error) {
    switch (error) {
    case 0:
        return {};
    // ENOTDIR means that something used as a folder in the path is not one, so the name cannot
    // exist there either.
    case ENOENT:
    case ENOTDIR:
        return {FileProblem::Missing, {}};
    case EACCES:
    case EPERM:
        return {FileProblem::PermissionDenied, {}};
    case EROFS:
        return {FileProblem::ReadOnly, {}};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {FileProblem::DiskFull, {}};
    case EISDIR:
        return notAFile(S_IFDIR);
    default:
        return {FileProblem::Failed, std::strerror(error)};
    }
}

// The type bits of a mode hold one value, so at most one test matches and their order does not
// matter; the first text stays for whatever none of them knows.
FileOutcome notAFile(unsigned mode) {
    const char* kind = "a special file";
    if (S_ISDIR(mode)) kind = "a folder";
    if (S_ISFIFO(mode)) kind = "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "a device";
    if (S_ISSOCK(mode)) kind = "a socket";
    return {FileProblem::NotAFile, std::string("it is ") + kind + ", not a file"};
}

std::string problemLine(const std::string& path, const FileOutcome& outcome, MotionMode expected,
                        bool writing) {
    // With only two modes, OtherMode needs no detail: when Same time is expected, the file found
    // is a Different time one.
    const MotionMode other = expected == DifferentTime ? SameTime : DifferentTime;
    std::string reason;
    switch (outcome.problem) {
    case FileProblem::None:
        return "";
    case FileProblem::Missing:
        reason = writing ? "the folder does not exist" : "there is no such file";
        break;
    case FileProblem::PermissionDenied:
        reason = "permission denied";
        break;
    case FileProblem::DiskFull:
        reason = "the disk is full";
        break;
    case FileProblem::ReadOnly:
        reason = "the disk is read-only";
        break;
    case FileProblem::ReadOnlyFile:
        reason = "the file is read-only";
        break;
    case FileProblem::ForeignLink:
        reason = "it is another user's link in a shared folder, not followed";
        break;
    case FileProblem::NotAProjectFile:
        reason = std::string("it is not a ") + motionModeName(expected) + " project file";
        break;
    case FileProblem::OtherMode:
        reason = std::string("it is a ") + motionModeName(other) + " project file, not " +
                 motionModeName(expected);
        break;
    case FileProblem::CutShort:
        reason = "it is cut short";
        break;
    case FileProblem::NotAFile:
    case FileProblem::BadField:
    case FileProblem::Failed:
        // These three problems say little by themselves, so the detail is the reason, with a
        // general phrase where none was given.
        reason = outcome.detail.empty() ? "the system refused it" : outcome.detail;
        break;
    }
    return path + ": " + reason;
}
