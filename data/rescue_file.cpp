#include "data/rescue_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "data/project_file.h"

namespace {

constexpr int MORE_NAMES = 9;

// A name is taken by anything that stands there, a link to nowhere included.
bool taken(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

Rescue rescueAs(const std::string& project, const Project& table, MotionMode mode) {
    const std::string first = project + ".save";
    for (int number = 0; number <= MORE_NAMES; ++number) {
        const std::string path = number == 0 ? first : first + "." + std::to_string(number);
        if (taken(path)) continue;
        return {path, saveProjectFile(table, path.c_str(), mode)};
    }
    return {first,
            {FileProblem::Failed,
             "it and " + first + ".1 to ." + std::to_string(MORE_NAMES) + " exist already"}};
}

}  // namespace

Rescue rescueProject(const Project& project, MotionMode mode) {
    Rescue beside = rescueAs(project.projectPath, project, mode);
    const std::string name = std::filesystem::path(project.projectPath).filename().string();
    if (beside.outcome.ok() || name.empty() || name == project.projectPath) return beside;
    // The project's folder may have gone with its disk; the working directory holds torvan.cfg.
    Rescue here = rescueAs(name, project, mode);
    return here.outcome.ok() ? here : beside;
}
