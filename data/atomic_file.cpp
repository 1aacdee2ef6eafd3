#include "data/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <random>
#include <string>

#include "data/followed_name.h"

namespace {

constexpr int CREATE_ATTEMPTS = 8;
constexpr size_t UNIQUE_PART = 6;
constexpr char UNIQUE_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Leaves room in a 255-byte name for the dot, the suffix and the unique part.
constexpr size_t NAME_KEPT = 200;

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The permissions a plain create would have given, or those of the file being replaced,
// rather than the private ones of a temporary file.
mode_t permissionsFor(const FollowedName& target) {
    if (target.exists) return target.status.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The name of target's temporary files, less the part that makes each one unique.
std::string temporaryPrefixOf(const std::string& name) {
    return "." + name.substr(0, NAME_KEPT) + ".torvan-";
}

bool isUniquePart(const std::string& text) {
    if (text.size() != UNIQUE_PART) return false;
    for (const char c : text)
        if (!isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string uniquePart() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof UNIQUE_CHARACTERS - 2);
    std::string part;
    for (size_t i = 0; i < UNIQUE_PART; ++i) part += UNIQUE_CHARACTERS[pick(generator)];
    return part;
}

// A save in progress holds a lock on its temporary file; one whose lock can be taken was
// left by a save that ended without finishing.
void removeStaleTemporaries(const FollowedName& target) {
    const std::string prefix = temporaryPrefixOf(target.name);
    const int listed = openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* directory = fdopendir(listed);
    if (!directory) {
        close(listed);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 ||
            !isUniquePart(name.substr(prefix.size())))
            continue;
        const Descriptor file(openat(target.folder.get(), name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.get() < 0) continue;
        struct stat status {};
        if (fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            unlinkat(target.folder.get(), name.c_str(), 0);
    }
    closedir(directory);
}

// A new temporary file beside the target, locked. Made new, never through a name that is
// there already; a stale-file sweep of another console may remove one between its creation
// and the lock, which is then made again.
Descriptor createTemporary(const FollowedName& target, std::string& name, FileOutcome& outcome) {
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        name = temporaryPrefixOf(target.name) + uniquePart();
        Descriptor file(openat(target.folder.get(), name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() < 0) {
            if (errno == EEXIST) continue;
            outcome = outcomeOfError(errno);
            return file;
        }
        struct stat status {};
        if (flock(file.get(), LOCK_EX) == 0 && fstat(file.get(), &status) == 0 &&
            status.st_nlink > 0)
            return file;
    }
    outcome = outcomeOfError(EAGAIN);
    return Descriptor{};
}

}  // namespace

FileOutcome writeFileAtomically(const char* path, const void* data, size_t size) {
    FollowedName target;
    if (FileOutcome followed = followName(path, target); !followed.ok()) return followed;
    if (FileOutcome protection = writeProtection(target); !protection.ok()) return protection;
    removeStaleTemporaries(target);
    FileOutcome outcome;
    std::string temporary;
    const Descriptor file = createTemporary(target, temporary, outcome);
    if (file.get() < 0) return outcome;
    // Renamed while still locked, so that no sweep can take it for a stale one. The rename
    // replaces the name, whatever it has become meanwhile, and follows no link.
    errno = 0;
    const bool done = writeAll(file.get(), static_cast<const char*>(data), size) &&
                      fchmod(file.get(), permissionsFor(target)) == 0 && fsync(file.get()) == 0 &&
                      renameat(target.folder.get(), temporary.c_str(), target.folder.get(),
                               target.name.c_str()) == 0;
    if (!done) {
        outcome = outcomeOfError(errno ? errno : EIO);
        unlinkat(target.folder.get(), temporary.c_str(), 0);
        return outcome;
    }
    const Descriptor listed(openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.get() >= 0) fsync(listed.get());
    return outcome;
}
