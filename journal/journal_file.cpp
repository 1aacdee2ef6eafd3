#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/file_descriptor.h"
#include "data/file_problem.h"
#include "data/followed_name.h"

namespace journal {
namespace {

constexpr int OPEN_FLAGS = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

Status failure(const std::string& path, const std::string& why) {
    return failedWith(path + ": " + why);
}

Status failure(const std::string& path, const FileOutcome& outcome) {
    return failedWith(problemLine(path, outcome, SameTime, true));
}

// The journal's file, opened for appending; its status in status. Read too, for its last
// byte, where the user may read it.
Descriptor openJournal(const FollowedName& name, struct stat& status, int& error) {
    Descriptor file(openat(name.folder.get(), name.name.c_str(), O_RDWR | OPEN_FLAGS, 0666));
    if (file.get() < 0 && errno == EACCES)
        file =
            Descriptor(openat(name.folder.get(), name.name.c_str(), O_WRONLY | OPEN_FLAGS, 0666));
    if (file.get() < 0 || fstat(file.get(), &status) != 0) {
        error = errno;
        return Descriptor{};
    }
    return file;
}

// Renames the full journal to FILE.1, unless another console has done so since it was
// opened; the lock keeps two from rotating one after the other. A lock that is taken is
// not waited for: the line then goes to the full file, which the next line rotates.
void rotate(const FollowedName& name, const Descriptor& file, const struct stat& opened) {
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;
    struct stat now {};
    if (fstatat(name.folder.get(), name.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_ino == opened.st_ino && now.st_dev == opened.st_dev)
        renameat(name.folder.get(), name.name.c_str(), name.folder.get(),
                 (name.name + ".1").c_str());
    flock(file.get(), LOCK_UN);
}

// A line cut short before (a full disk, a process killed amid a write) is ended first, so
// that it does not swallow the line that follows.
bool endsInNewline(const Descriptor& file, const struct stat& status) {
    if (status.st_size == 0) return true;
    char last = '\n';
    return pread(file.get(), &last, 1, status.st_size - 1) != 1 || last == '\n';
}

}  // namespace

std::string rotatedJournalName(const std::string& path) { return path + ".1"; }

Status appendJournalLine(const std::string& path, std::string_view line, uint64_t rotateAt) {
    FollowedName name;
    if (const FileOutcome followed = followName(path.c_str(), name); !followed.ok())
        return failure(path, followed);
    if (const FileOutcome protection = writeProtection(name); !protection.ok())
        return failure(path, protection);
    struct stat status {};
    int error = 0;
    Descriptor file = openJournal(name, status, error);
    if (file.get() < 0) return failure(path, outcomeOfError(error));
    if (!S_ISREG(status.st_mode)) return failure(path, notAFile(status.st_mode));
    if (uint64_t(status.st_size) >= rotateAt) {
        rotate(name, file, status);
        file = openJournal(name, status, error);
        if (file.get() < 0) return failure(path, outcomeOfError(error));
        if (!S_ISREG(status.st_mode)) return failure(path, notAFile(status.st_mode));
    }
    std::string out;
    if (!endsInNewline(file, status)) out += '\n';
    out.append(line);
    ssize_t written;
    do {
        written = write(file.get(), out.data(), out.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) return failure(path, outcomeOfError(errno));
    if (std::size_t(written) != out.size())
        return failure(path, "the disk is full: the line was cut short after " +
                                 std::to_string(written) + " of its " + std::to_string(out.size()) +
                                 " bytes");
    return {};
}

}  // namespace journal
