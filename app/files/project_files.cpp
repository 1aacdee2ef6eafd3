#include "app/files/project_files.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/files/project_file_dialog.h"
#include "app/files/replace_question.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/project_commands.h"
#include "data/project_file.h"
#include "data/project_path.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/message_box.h"

namespace fs = std::filesystem;

namespace {

// Any file a save would replace, except the current project, which a save is for; that too
// when it holds the other motion mode's format: a mode switch keeps its name, and the save
// would drop what only that format keeps.
bool asksBeforeReplacing(const Project& project, const std::string& path, MotionMode mode) {
    std::error_code ignored;
    if (!fs::exists(path, ignored)) return false;
    if (!fs::equivalent(path, project.projectPath, ignored)) return true;
    const std::optional<MotionMode> found = projectFileMode(path.c_str());
    return found && *found != mode;
}

// The question names what would be lost: a project of the other mode, or no project at all.
std::string whatIsReplaced(const std::string& path, MotionMode mode) {
    const std::string name = fs::path(path).filename().string();
    const std::optional<MotionMode> found = projectFileMode(path.c_str());
    if (!found) return name + " is not a project file.";
    if (*found != mode) return name + " is a " + motionModeName(*found) + " project.";
    return name + " already exists.";
}

// The report of a command, and whether it reported anything.
struct FailureReport {
    bool failed = false;
    FileErrorReport report() {
        return [this](const std::string& lines) {
            failed = true;
            showError(lines);
        };
    }
};

bool replaceConfirmed(const std::string& path, MotionMode mode) {
    return execDialog(replaceQuestion(whatIsReplaced(path, mode))) == cmYes;
}

}  // namespace

bool loadProjectDialog(Project& project, MotionMode mode) {
    const std::optional<DialogChoice> choice =
        chooseFile(FileDialogKind::Open, "Load edited file", ".", "*.dat");
    if (!choice) return false;
    FailureReport outcome;
    loadChosenProject(project, choice->directory, choice->name, mode, outcome.report());
    return !outcome.failed;
}

bool saveProjectDialog(Project& project, MotionMode mode) {
    ProposedName proposal = proposedProjectName(project.projectPath);
    for (;;) {
        const std::optional<DialogChoice> choice =
            chooseFile(FileDialogKind::Save, "Save edited file", proposal.directory, proposal.name);
        if (!choice) return false;
        const ChosenPath chosen = chosenProjectPath(choice->directory, choice->name);
        // No to replacing asks for another name, in the folder the operator was in.
        if (!chosen.problem && asksBeforeReplacing(project, chosen.path, mode) &&
            !replaceConfirmed(chosen.path, mode)) {
            proposal = proposedProjectName(chosen.path.c_str());
            continue;
        }
        FailureReport outcome;
        saveChosenProject(project, choice->directory, choice->name, mode, outcome.report());
        return !outcome.failed;
    }
}

bool loadLastProject(Project& project, MotionMode mode) {
    FailureReport outcome;
    loadLastEditedProject(project, mode, outcome.report());
    return !outcome.failed;
}
