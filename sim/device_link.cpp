/*
 * Gives a device path a fixed name by renaming a symbolic link into place, and takes that name
 * away only while it still leads to the expected target.
 */
#include "sim/device_link.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace sim {

std::string pointLink(const std::string& link, const std::string& target) {
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        return link + " exists and is not a symbolic link";
    }
    // Renaming a fresh link over the old one: the name never goes missing meanwhile.
    const std::string fresh = link + ".new" + std::to_string(getpid());
    // A leftover of the same name would make symlink fail with EEXIST.
    unlink(fresh.c_str());
    if (symlink(target.c_str(), fresh.c_str()) != 0 || rename(fresh.c_str(), link.c_str()) != 0) {
        // Read before the unlink below, which may change errno.
        const std::string reason = std::strerror(errno);
        unlink(fresh.c_str());
        return "cannot make the link " + link + ": " + reason;
    }
    return {};
}

void removeLink(const std::string& link, const std::string& target) {
    char pointsTo[PATH_MAX];
    // readlink adds no terminator, so the length it returns bounds the comparison.
    const ssize_t n = readlink(link.c_str(), pointsTo, sizeof pointsTo - 1);
    if (n >= 0 && std::string(pointsTo, static_cast<size_t>(n)) == target) unlink(link.c_str());
}

}  // namespace sim
