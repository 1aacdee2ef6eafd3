/*
 * Finds which other process has a character device open and which control socket path that process
 * was given, all read from /proc. findPortHolder first looks for a flock owner in the lock table,
 * and walks the numeric /proc entries comparing open descriptors only when that yields no other
 * process. Both routes end in holderOf, which needs just the pid. Processes can end between two
 * reads, so an unreadable entry counts as empty text or no match.
 */
#include "os/port_holder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace os {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The NUL-separated words of /proc/PID/cmdline or environ.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::size_t start = 0;
    // A final NUL adds no word, but an empty argument keeps its place: "a\0\0b\0" gives "a", ""
    // and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

bool holds(const std::string& process, dev_t device) {
    DIR* fds = opendir((process + "/fd").c_str());
    if (!fds) return false;
    bool found = false;
    while (const dirent* entry = readdir(fds)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        // stat follows the descriptor's link to the opened file, so comparing st_rdev matches the
        // device under whatever name it was opened.
        if (stat((process + "/fd/" + entry->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
            st.st_rdev == device) {
            found = true;
            break;
        }
    }
    closedir(fds);
    return found;
}

// The option wins over the environment, as the console takes them.
std::string namedControlPath(const std::string& process) {
    const std::vector<std::string> arguments = words(fileText(process + "/cmdline"));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // A last "--control" with no value after it falls through to the environment.
        if (arguments[i] == "--control" && i + 1 < arguments.size()) return arguments[i + 1];
        if (arguments[i].rfind("--control=", 0) == 0) return arguments[i].substr(10);
    }
    for (const std::string& variable : words(fileText(process + "/environ")))
        if (variable.rfind("TORVAN_CONTROL=", 0) == 0 && variable.size() > 15)
            return variable.substr(15);
    return {};
}

// A relative path is the holder's, from its own working directory.
std::string absoluteFor(const std::string& process, const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char directory[4096];
    const ssize_t length = readlink((process + "/cwd").c_str(), directory, sizeof directory - 1);
    // An unreadable directory gives an empty path, since a relative one would resolve against the
    // caller's own directory.
    if (length <= 0) return {};
    return std::string(directory, std::size_t(length)) + "/" + path;
}

// The process holding the lock on the device file: the one that took it for itself, where
// others (a terminal emulator's or a test's side of a pseudo-terminal) merely have it open.
pid_t lockHolder(const struct stat& file) {
    std::istringstream locks(fileText("/proc/locks"));
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advice, access, where;
        long pid = 0;
        // A waiter's row has "->" in the kind column, so only locks actually held pass.
        if (!(fields >> number >> kind >> advice >> access >> pid >> where) || kind != "FLOCK")
            continue;
        unsigned major = 0, minor = 0;
        unsigned long inode = 0;
        // Major and minor are hexadecimal, the inode decimal: "fd:10:77" is 253, 16 and 77. They
        // identify the device node's own file, hence st_dev here and not st_rdev.
        if (std::sscanf(where.c_str(), "%x:%x:%lu", &major, &minor, &inode) == 3 &&
            makedev(major, minor) == file.st_dev && inode == file.st_ino && pid > 0)
            return pid_t(pid);
    }
    return 0;
}

PortHolder holderOf(pid_t pid) {
    const std::string process = "/proc/" + std::to_string(pid);
    std::string program = fileText(process + "/comm");
    if (!program.empty() && program.back() == '\n') program.pop_back();
    return {pid, program, absoluteFor(process, namedControlPath(process))};
}

}  // namespace

std::optional<PortHolder> findPortHolder(const std::string& device) {
    struct stat wanted {};
    if (device.empty() || stat(device.c_str(), &wanted) != 0 || !S_ISCHR(wanted.st_mode))
        return std::nullopt;
    // The caller's own lock says nothing about another holder, so the scan runs then too.
    if (const pid_t locker = lockHolder(wanted); locker > 0 && locker != getpid())
        return holderOf(locker);
    // Without a lock to go by, one naming a control socket is the likelier console.
    DIR* proc = opendir("/proc");
    if (!proc) return std::nullopt;
    std::optional<PortHolder> holder;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Names such as "self" convert to 0 and are skipped.
        if (pid <= 0 || *end != '\0' || pid == getpid()) continue;
        if (!holds(std::string("/proc/") + entry->d_name, wanted.st_rdev)) continue;
        PortHolder found = holderOf(pid_t(pid));
        // The first holder met stays unless it lacks a path and a later one has it: no path, path
        // A, path B returns A's process.
        if (!holder || (holder->controlPath.empty() && !found.controlPath.empty()))
            holder = std::move(found);
    }
    closedir(proc);
    return holder;
}

}  // namespace os
