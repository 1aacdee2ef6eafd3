#include "app/files/project_files.h"

#include <optional>

#include "app/files/project_file_dialog.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/project_commands.h"
#include "data/project_path.h"
#include "ui/message_box.h"

namespace {

MotionMode currentMode() {
    return motorSettings.motionMode == DifferentTime ? DifferentTime : SameTime;
}

}  // namespace

void loadProjectDialog() {
    const std::optional<DialogChoice> choice =
        chooseFile(FileDialogKind::Open, "Load edited file", ".", "*.dat");
    if (choice) loadChosenProject(choice->directory, choice->name, currentMode(), showError);
}

void saveProjectDialog() {
    const ProposedName proposal = proposedProjectName(projectPath);
    const std::optional<DialogChoice> choice =
        chooseFile(FileDialogKind::Save, "Save edited file", proposal.directory, proposal.name);
    if (choice) saveChosenProject(choice->directory, choice->name, currentMode(), showError);
}

void loadLastProject() { loadLastEditedProject(currentMode(), showError); }
