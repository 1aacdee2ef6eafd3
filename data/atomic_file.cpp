#include "data/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int MAX_LINKS_FOLLOWED = 40;  // as the kernel allows in one path
constexpr int CREATE_ATTEMPTS = 3;
constexpr size_t UNIQUE_PART = 6;  // mkstemp's XXXXXX
// Leaves room in a 255-byte name for the dot, the suffix and the unique part.
constexpr size_t NAME_KEPT = 200;

struct Place {
    std::string directory;  // "." for a bare name
    std::string name;
    std::string path() const { return directory + "/" + name; }
};

Place placeOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file the path finally names, each link read from the directory it lies in. A missing
// name (a link to nothing included) is where the new file goes.
FileOutcome followLinks(const char* path, Place& place) {
    std::string current = path;
    for (int hop = 0; hop <= MAX_LINKS_FOLLOWED; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) return outcomeOfError(errno);
            place = placeOf(current);
            return {};
        }
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode)) return notAFile(status.st_mode);
            place = placeOf(current);
            return {};
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
        if (length < 0) return outcomeOfError(errno);
        const std::string link(target, size_t(length));
        current = link.front() == '/' ? link : placeOf(current).directory + "/" + link;
    }
    return outcomeOfError(ELOOP);
}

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
mode_t permissionsFor(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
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

// A save in progress holds a lock on its temporary file; one whose lock can be taken was
// left by a save that ended without finishing.
void removeStaleTemporaries(const Place& place) {
    const std::string prefix = temporaryPrefixOf(place.name);
    DIR* directory = opendir(place.directory.c_str());
    if (!directory) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 ||
            !isUniquePart(name.substr(prefix.size())))
            continue;
        const std::string path = place.directory + "/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(directory);
}

// A new temporary file, locked; a stale-file sweep of another console may remove one
// between its creation and the lock, which is then made again.
int createTemporary(const Place& place, std::string& path, FileOutcome& outcome) {
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        path =
            place.directory + "/" + temporaryPrefixOf(place.name) + std::string(UNIQUE_PART, 'X');
        const int fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            outcome = outcomeOfError(errno);
            return -1;
        }
        struct stat status {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
        close(fd);
    }
    outcome = outcomeOfError(EAGAIN);
    return -1;
}

void syncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

FileOutcome writeFileAtomically(const char* path, const void* data, size_t size) {
    Place place;
    if (FileOutcome followed = followLinks(path, place); !followed.ok()) return followed;
    removeStaleTemporaries(place);
    FileOutcome outcome;
    std::string temporary;
    const int fd = createTemporary(place, temporary, outcome);
    if (fd < 0) return outcome;
    // Renamed while still locked, so that no sweep can take it for a stale one.
    errno = 0;
    const bool done = writeAll(fd, static_cast<const char*>(data), size) &&
                      fchmod(fd, permissionsFor(place.path())) == 0 && fsync(fd) == 0 &&
                      rename(temporary.c_str(), place.path().c_str()) == 0;
    if (!done) {
        outcome = outcomeOfError(errno ? errno : EIO);
        unlink(temporary.c_str());
    }
    close(fd);
    if (done) syncDirectory(place.directory);
    return outcome;
}
