#include "data/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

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
mode_t permissionsFor(const char* path) {
    struct stat existing;
    if (stat(path, &existing) == 0) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writeFileAtomically(const char* path, const void* data, size_t size) {
    std::string temporary = std::string(path) + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool done = writeAll(fd, static_cast<const char*>(data), size) &&
                fchmod(fd, permissionsFor(path)) == 0 && fsync(fd) == 0;
    done = close(fd) == 0 && done;
    done = done && rename(temporary.c_str(), path) == 0;
    if (!done) unlink(temporary.c_str());
    return done;
}
