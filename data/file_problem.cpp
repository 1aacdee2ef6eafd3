#include "data/file_problem.h"

#include <sys/stat.h>

#include <cerrno>

FileOutcome outcomeOfError(int error) {
    switch (error) {
    case 0:
        return {};
    case ENOENT:
    case ENOTDIR:
        return {FileProblem::Missing, {}};
    case EACCES:
    case EPERM:
    case EROFS:
        return {FileProblem::PermissionDenied, {}};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {FileProblem::DiskFull, {}};
    case EISDIR:
        return notAFile(S_IFDIR);
    default:
        return {FileProblem::Failed, {}};
    }
}

FileOutcome notAFile(unsigned mode) {
    const char* kind = "a special file";
    if (S_ISDIR(mode)) kind = "a folder";
    if (S_ISFIFO(mode)) kind = "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "a device";
    if (S_ISSOCK(mode)) kind = "a socket";
    return {FileProblem::NotAFile, std::string("It is ") + kind + ", not a file."};
}
