/*
 * Resolves the last name of a path one link at a time, keeping its folder open so that later calls
 * can work from that descriptor. Each round splits the text into folder and name, opens both with
 * O_PATH, and either ends at a plain file or a missing name or goes on with the link's target.
 * writeProtection needs the folder, name and status that a successful followName left.
 */
#include "data/followed_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

constexpr int MAX_LINKS_FOLLOWED = 40;  // as the kernel allows in one path

// The kernel's rule for links in sticky world-writable folders, for every folder that
// others may write.
bool mayFollow(const struct stat& folder, const struct stat& link) {
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

}  // namespace

FileOutcome followName(const char* path, FollowedName& followed) {
    std::string current = path;
    // AT_FDCWD is negative, so the destructor does not close it.
    Descriptor base(AT_FDCWD);  // where a relative name is read from
    // Up to 41 rounds: 40 links and the name the last one leads to.
    for (int hop = 0; hop <= MAX_LINKS_FOLLOWED; ++hop) {
        // "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and "b" alone gives "." and "b".
        const size_t slash = current.rfind('/');
        const std::string folderName = slash == std::string::npos ? "."
                                       : slash == 0               ? "/"
                                                                  : current.substr(0, slash);
        followed.name = slash == std::string::npos ? current : current.substr(slash + 1);
        // A folder that may be searched but not listed is one to save into all the same.
        followed.folder =
            Descriptor(openat(base.get(), folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (followed.folder.get() < 0) return outcomeOfError(errno);
        if (followed.name.empty()) return notAFile(S_IFDIR);  // "folder/"
        const Descriptor entry(
            openat(followed.folder.get(), followed.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (entry.get() < 0) {
            // Only the last name may be missing; a missing folder has already returned above.
            if (errno != ENOENT) return outcomeOfError(errno);
            followed.exists = false;
            return {};
        }
        struct stat status {};
        if (fstat(entry.get(), &status) != 0) return outcomeOfError(errno);
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode)) return notAFile(status.st_mode);
            followed.exists = true;
            followed.status = status;
            return {};
        }
        struct stat folder {};
        if (fstat(followed.folder.get(), &folder) != 0) return outcomeOfError(errno);
        if (!mayFollow(folder, status)) return {FileProblem::ForeignLink, {}};
        char target[PATH_MAX];
        // The empty name reads the link held by entry; readlinkat adds no terminating zero, so
        // length bounds the text.
        const ssize_t length = readlinkat(entry.get(), "", target, sizeof target - 1);
        if (length < 0) return outcomeOfError(errno);
        current.assign(target, size_t(length));
        // A relative target counts from the link's own folder; openat ignores base for an absolute
        // one.
        base = std::move(followed.folder);
    }
    return outcomeOfError(ELOOP);
}

FileOutcome writeProtection(const FollowedName& target) {
    if (!target.exists) return {};
    if ((target.status.st_mode & 0222) == 0) return {FileProblem::ReadOnlyFile, {}};
    if (faccessat(target.folder.get(), target.name.c_str(), W_OK,
                  AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0)
        return {};
    return errno == EACCES ? FileOutcome{FileProblem::ReadOnlyFile, {}} : outcomeOfError(errno);
}
