#include "data/project_commands.h"

#include "data/bounded_text.h"
#include "data/file_state.h"
#include "data/project_path.h"

namespace {

// A name that no project path can hold changes nothing; the operator is told why.
bool takeChosenPath(const std::string& directory, const std::string& name, const char* failure,
                    const FileErrorReport& report) {
    const ChosenPath chosen = chosenProjectPath(directory, name);
    if (chosen.problem) {
        report(std::string(failure) + "\n" + chosen.problem);
        return false;
    }
    copyBounded(projectPath, chosen.path.c_str());
    return true;
}

}  // namespace

void loadChosenProject(const std::string& directory, const std::string& name, MotionMode mode,
                       const FileErrorReport& report) {
    if (!takeChosenPath(directory, name, msgLoadError, report)) return;
    if (readProjectFile(mode, report) == 0) copyBounded(lastEditedFile[mode], projectPath);
}

void saveChosenProject(const std::string& directory, const std::string& name, MotionMode mode,
                       const FileErrorReport& report) {
    if (!takeChosenPath(directory, name, msgSaveError, report)) return;
    if (!writeProjectFile(projectPath, mode, report).ok()) return;
    copyBounded(lastEditedFile[mode], projectPath);
    fileEdited = 0;
}

void loadLastEditedProject(MotionMode mode, const FileErrorReport& report) {
    copyBounded(projectPath, lastEditedFile[mode]);
    readProjectFile(mode, report);
}
