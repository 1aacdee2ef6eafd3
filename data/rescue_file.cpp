#include "data/rescue_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "data/project_file.h"

namespace {

constexpr int MORE_NAMES = 9;

// A name is taken by anything that stands there, a link to nowhere included.
bool taken(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

}  // namespace

Rescue rescueProject(const Project& project, MotionMode mode) {
    const std::string first = std::string(project.projectPath) + ".save";
    for (int number = 0; number <= MORE_NAMES; ++number) {
        const std::string path = number == 0 ? first : first + "." + std::to_string(number);
        if (taken(path)) continue;
        return {path, saveProjectFile(project, path.c_str(), mode)};
    }
    return {first,
            {FileProblem::Failed,
             "it and " + first + ".1 to ." + std::to_string(MORE_NAMES) + " exist already"}};
}
