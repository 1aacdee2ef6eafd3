/*
 * Reads a process's CPU time, context switches and system calls from its files under /proc. The
 * values are running totals, so a caller measures a stretch of time by the difference of two
 * readings. Two of the functions add up a value over the threads alive at that moment; a thread
 * that ends in between takes its share out of the sum.
 */
#include "harness/process_cpu.h"

#include <dirent.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name stands in parentheses and may itself hold spaces or a closing one, so the last one
    // counts: "7 (a) b) S 1" is cut before "S".
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    // After the name: state is field 3, utime field 14, stime field 15.
    std::istringstream fields(line.substr(nameEnd + 2));
    // Index 0 is field 3, so fields 14 and 15 are at 11 and 12.
    std::vector<std::string> field(13);
    for (std::string& f : field) fields >> f;
    try {
        return std::stol(field[11]) + std::stol(field[12]);
    } catch (const std::exception&) {
        // A line cut short leaves empty strings, on which stol throws.
        return -1;
    }
}

namespace {

// The sum over the threads of `pid` of what `read` finds in a file of each, -1 on failure.
int64_t sumOverThreads(pid_t pid, const char* file,
                       const std::function<int64_t(std::ifstream&)>& read) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    int64_t total = 0;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/" + file);
        const int64_t value = read(in);
        if (value < 0) continue;  // a thread that ended meanwhile
        total += value;
        any = true;
    }
    closedir(dir);
    // Tells a true sum of 0 from a process none of whose threads could be read.
    return any ? total : -1;
}

}  // namespace

int64_t cpuNanoseconds(pid_t pid) {
    return sumOverThreads(pid, "schedstat", [](std::ifstream& in) -> int64_t {
        int64_t running = -1;
        in >> running;  // the first field: time on the CPU
        return in ? running : -1;
    });
}

int64_t voluntarySwitches(pid_t pid) {
    return sumOverThreads(pid, "status", [](std::ifstream& in) -> int64_t {
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, key.size(), key) == 0) return std::stoll(line.substr(key.size()));
        return -1;
    });
}

SystemCalls systemCalls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    SystemCalls calls;
    std::string key;
    int64_t value = 0;
    // Without a readable file the loop never runs and both counts stay -1.
    while (io >> key >> value) {
        if (key == "syscr:") calls.reads = value;
        if (key == "syscw:") calls.writes = value;
    }
    return calls;
}

}  // namespace e2e
