#include "harness/process_cpu.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    // After the name: state is field 3, utime field 14, stime field 15.
    std::istringstream fields(line.substr(nameEnd + 2));
    std::vector<std::string> field(13);
    for (std::string& f : field) fields >> f;
    try {
        return std::stol(field[11]) + std::stol(field[12]);
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace e2e
