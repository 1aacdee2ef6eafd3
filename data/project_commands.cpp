/*
 * Carries out loading and saving on a Project once a name is known. A chosen name is checked
 * first, then becomes projectPath, and only a successful transfer makes it the remembered file of
 * the mode.
 */
#include "data/project_commands.h"

#include "data/bounded_text.h"
#include "data/file_state.h"
#include "data/project_path.h"

namespace {

// A name that no project path can hold changes nothing; the operator is told why.
bool takeChosenPath(Project& project, const std::string& directory, const std::string& name,
                    const char* failure, const FileErrorReport& report) {
    // Checked before the copy, since copyBounded would silently cut a long path and so name a
    // different file.
    const ChosenPath chosen = chosenProjectPath(directory, name);
    if (chosen.problem) {
        report(std::string(failure) + "\n" + chosen.problem);
        return false;
    }
    copyBounded(project.projectPath, chosen.path.c_str());
    return true;
}

}  // namespace

void loadChosenProject(Project& project, const std::string& directory, const std::string& name,
                       MotionMode mode, const FileErrorReport& report) {
    if (!takeChosenPath(project, directory, name, msgLoadError, report)) return;
    // 0 means loaded. After a failure projectPath already holds the new name, while the remembered
    // one stays.
    if (readProjectFile(project, mode, report) == 0)
        copyBounded(project.lastEditedFile[mode], project.projectPath);
}

void saveChosenProject(Project& project, const std::string& directory, const std::string& name,
                       MotionMode mode, const FileErrorReport& report) {
    if (!takeChosenPath(project, directory, name, msgSaveError, report)) return;
    // Leaving here keeps fileEdited as it was, so edits that did not reach the disk still count as
    // unsaved.
    if (!writeProjectFile(project, project.projectPath, mode, report).ok()) return;
    copyBounded(project.lastEditedFile[mode], project.projectPath);
    project.fileEdited = 0;
}

void loadLastEditedProject(Project& project, MotionMode mode, const FileErrorReport& report) {
    copyBounded(project.projectPath, project.lastEditedFile[mode]);
    readProjectFile(project, mode, report);
}
