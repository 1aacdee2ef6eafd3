/*
 * Runs the macro editor as nested loops: editMacrosWith shows the list and takes a macro,
 * editSteps loads the step that the position names, and runStep reopens its dialog until the step
 * is stored, a GOTO is asked for or the operator leaves. A step's values go from the table into
 * the record, through the dialog, out again by readStep, past stepRefusal and into the project by
 * storeStep. The shared EditorPosition carries the open step and a pending End between the loops.
 * editMacros tests the motion mode once, which settles the record type and dialog for the whole
 * run.
 */
#include "editors/macro_editor.h"

#include <string>
#include <vector>

#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/step_table.h"
#include "editors/dialog_records.h"
#include "editors/distance_fields.h"
#include "editors/editor_state.h"
#include "editors/macro_walk.h"
#include "editors/numbered_text.h"
#include "editors/path_view.h"
#include "editors/step_values.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/message_box.h"
#include "ui/radio_cluster.h"

namespace {

// A builder rather than a dialog, because runStep makes a new dialog for each try; the record
// carries the typed values from one to the next.
template <typename Record>
using StepDialogBuilder = std::unique_ptr<ConsoleDialog> (*)(const Project&, const EditorPosition&,
                                                             const MotorSettings&, Record&);

// What the editor works on: the application's, for as long as the editor runs.
struct MacroEditing {
    Project& project;
    EditorPosition& position;
    const MotorSettings& settings;
    DialogRecords& records;
    StoredSteps& stored;  // by this run of the editor
};

// The indexes count from 0 and the screen from 1: macro 2, step 0 is headed "Macro 3 /" and
// "Position 1".
void addStepHeader(ConsoleDialog& dialog, const EditorPosition& position, int macroX, int stepX) {
    dialog.addStaticText(numberedText("Macro %d /", position.currentMacro + 1),
                         {macroX, 2, macroX + 11, 3});
    dialog.addStaticText(numberedText("Position %d", position.currentStep + 1),
                         {stepX, 2, stepX + 20, 3});
}

// Field, label and unit take columns 26 to 49, beside the distance on the same row. That is why
// macroStepSpeedDialog starts its buttons at 52, while macroStepDialog, which has no speeds,
// starts them at 32.
finalcut::FLineEdit* addSpeed(ConsoleDialog& dialog, const char* label, int row,
                              char (&field)[SPEED_TEXT_SIZE]) {
    auto* line = dialog.addInputLine({36, row, 42, row + 1}, field);
    dialog.addLabel(label, {26, row, 35, row + 1}, line);
    dialog.addLabel("*200us", {42, row, 49, row + 1}, line);
    return line;
}

// Delay, output and the three buttons close both step dialogs; only the buttons move.
template <typename Record>
void addStepTail(ConsoleDialog& dialog, int buttonX, Record& record) {
    auto* delay = dialog.addInputLine({16, 8, 21, 9}, record.delay);
    dialog.addLabel("~D~elay:", {2, 8, 14, 9}, delay);
    dialog.addLabel("sec", {21, 8, 26, 9}, delay);
    auto* output = dialog.addCheckBoxes({16, 10, 38, 11}, {"low[ ], high[X]"}, record.output);
    dialog.addLabel("~O~utput port:", {2, 10, 15, 11}, output);
    // runStep tells the buttons apart by these commands: cmOK stores the step, cmNo stores it and
    // asks for the macro's end, and cmYes goes to GOTO without storing.
    dialog.addButton("O~K~-Next", {buttonX, 4, buttonX + 14, 6}, cmOK, true);
    dialog.addButton("~G~oto", {buttonX, 6, buttonX + 14, 8}, cmYes);
    dialog.addButton("~E~nd", {buttonX, 8, buttonX + 14, 10}, cmNo);
}

// F7: the macro being edited, with what is typed in the step dialog, which stays open.
// The record takes what is typed only when the dialog ends, and not on Cancel.
template <typename Record>
void addPathKey(ConsoleDialog& dialog, const Project& project, const EditorPosition& position,
                const MotorSettings& settings, Record& record) {
    // The action keeps references, so the project, position, settings and record must outlive the
    // dialog.
    dialog.addKeyAction(finalcut::FKey::F7, [&dialog, &project, &position, &settings, &record] {
        const Record kept = record;
        // readStep can only read a record, so the fields are stored into the real one for a moment
        // and the copy is put back before the view opens. Without that, F7 followed by Cancel
        // would leave the typed values behind.
        dialog.storeFields();
        const StepValues typed = readStep(record);
        record = kept;
        showPathView(editedMacroPath(project.stepTable, settings, position, typed));
    });
}

// Macro 2, step 5, both from 0, is entry 2 * 50 + 5 = 105. It is worked out anew at each use,
// because the position moves while the editor runs.
int currentEntry(const EditorPosition& position) {
    return macroStepEntry(position.currentMacro, position.currentStep);
}

// A refused number reopens an empty GOTO; Esc keeps the step that was open.
void runGoto(EditorPosition& position, GotoRecord& gotoRecord) {
    for (;;) {
        gotoRecord = GotoRecord{};
        if (execDialog(gotoDialog(gotoRecord)) != cmOK) return;
        // The result goes into currentStep as it is, so it has to be the index from 0, one less
        // than the number the operator typed.
        if (const auto step = gotoTarget(gotoRecord)) {
            position.currentStep = int16_t(*step);
            return;
        }
        showError("Step value 1-50 !");
    }
}

enum class StepOutcome { Stored, Jumped, Left };

// One step until it is stored, a GOTO is answered or the operator leaves. A refused step
// comes back with what was typed, and a pending End waits for the step that passes.
template <typename Record>
StepOutcome runStep(const MacroEditing& editing, Record& record,
                    StepDialogBuilder<Record> stepDialog) {
    for (;;) {
        const uint16_t result =
            execDialog(stepDialog(editing.project, editing.position, editing.settings, record));
        if (result == cmYes) {
            // Jumped is returned even when GOTO was left with Esc. The position is then unchanged,
            // and editSteps loads the same step from the table again, dropping what was typed.
            runGoto(editing.position, editing.records.GotoData);
            return StepOutcome::Jumped;
        }
        // End only sets the mark and then passes through the same checks as OK. After a refusal
        // the mark stays, so the step that passes next ends the macro even if it was confirmed
        // with OK.
        if (result == cmNo)
            editing.position.endPending = 1;
        else if (result != cmOK)
            return StepOutcome::Left;
        const StepValues step = readStep(record);
        if (const Status refusal = stepRefusal(step); !refusal.ok()) {
            showError(refusal.detail);
            continue;
        }
        // Reached only by values that passed, so a refused step leaves the table as it was.
        storeStep(editing.project, currentEntry(editing.position), step);
        return StepOutcome::Stored;
    }
}

// Whether the macro was ended with End; false when the operator left the editor.
template <typename Record>
bool editSteps(const MacroEditing& editing, Record& record, StepDialogBuilder<Record> stepDialog) {
    for (;;) {
        // Read from the table on each round, so a step reached by GOTO or after storing shows its
        // stored values. Refusals are repeated inside runStep and do not come back here, which is
        // what keeps the typed text.
        loadStep(editing.project.stepTable, record, currentEntry(editing.position));
        const StepOutcome outcome = runStep(editing, record, stepDialog);
        if (outcome == StepOutcome::Left) return false;
        if (outcome != StepOutcome::Stored) continue;
        // Noted before completeStoredStep, which is handed the position and is the one call in
        // this loop that can move on from a stored step; afterwards the pair might no longer name
        // the step just stored.
        editing.stored.stored(editing.position.currentMacro, editing.position.currentStep);
        if (completeStoredStep(editing.project.stepTable, editing.position)) return true;
    }
}

template <typename Record>
void editMacrosWith(const MacroEditing& editing, Record& record,
                    StepDialogBuilder<Record> stepDialog) {
    ListSelectionRecord& selection = editing.records.ListSelection;
    // The record is shared with other lists, so the row one of them left is dropped here. It is
    // set before the loop, not in it, so that the row survives from one macro to the next.
    selection.index = 0;
    // An ended macro brings the list back on that macro.
    while (execDialog(macroListDialog(editing.project, editing.settings, selection)) == cmOK) {
        editing.position.currentMacro = int16_t(selection.index);
        editing.position.currentStep = 0;
        // Leaving a step closes the whole editor; only End leads back to the list.
        if (!editSteps(editing, record, stepDialog)) break;
    }
    // An End whose values were refused dies with the editor: a later run must not end a
    // macro where the operator did not press End.
    editing.position.endPending = 0;
}

}  // namespace

std::unique_ptr<ConsoleDialog> macroListDialog(const Project& project,
                                               const MotorSettings& settings,
                                               ListSelectionRecord& selection) {
    return buildDialog([&project, &settings, &selection] {
        auto d = std::make_unique<ConsoleDialog>(project.projectPath, TRect{2, 4, 48, 21});
        auto* rows = d->addRadioButtons({13, 3, 20, 13}, std::vector<std::string>(MACRO_COUNT, ""),
                                        selection.index);
        d->addLabel("~S~elect:", {13, 2, 20, 3}, rows);
        for (int i = 0; i < MACRO_COUNT; ++i)
            d->addStaticText(numberedText(" Macro %2d", i + 1), {24, 3 + i, 34, 4 + i});
        d->addButton("~E~dit", {12, 14, 23, 16}, cmOK, true);
        d->addButton("~C~ancel", {23, 14, 34, 16}, cmCancel);
        // F7: the chosen row's macro, while the list stays open.
        d->addKeyAction(finalcut::FKey::F7, [rows, &project, &settings] {
            showPathView(listedMacroPath(project.stepTable, settings, rows->value()));
        });
        d->selectNext();
        return d;
    });
}

std::unique_ptr<ConsoleDialog> macroStepDialog(const Project& project,
                                               const EditorPosition& position,
                                               const MotorSettings& settings,
                                               MacroStepRecord& record) {
    return buildDialog([&project, &position, &settings, &record] {
        auto d = std::make_unique<ConsoleDialog>(project.projectPath, TRect{0, 2, 50, 15});
        addStepHeader(*d, position, 15, 26);
        addPositionX(*d, record.x);
        addPositionY(*d, record.y);
        addStepTail(*d, 32, record);
        addPathKey(*d, project, position, settings, record);
        d->selectNext();
        return d;
    });
}

std::unique_ptr<ConsoleDialog> macroStepSpeedDialog(const Project& project,
                                                    const EditorPosition& position,
                                                    const MotorSettings& settings,
                                                    MacroStepSpeedRecord& record) {
    return buildDialog([&project, &position, &settings, &record] {
        auto d = std::make_unique<ConsoleDialog>(project.projectPath, TRect{0, 2, 70, 15});
        addStepHeader(*d, position, 24, 35);
        addPositionX(*d, record.x);
        addSpeed(*d, "~S~peed X:", 4, record.speedX);
        addPositionY(*d, record.y);
        addSpeed(*d, "S~p~eed Y:", 6, record.speedY);
        addStepTail(*d, 52, record);
        addPathKey(*d, project, position, settings, record);
        d->selectNext();
        return d;
    });
}

std::unique_ptr<ConsoleDialog> gotoDialog(GotoRecord& record) {
    return buildDialog([&record] {
        auto d = std::make_unique<ConsoleDialog>("GOTO", TRect{0, 2, 30, 12});
        auto* step = d->addInputLine({19, 2, 25, 3}, record.step);
        d->addLabel("Goto position:", {2, 2, 18, 3}, step);
        // The only button: any other way out gives a result that runGoto takes as no jump.
        d->addButton("O~K~", {8, 6, 22, 8}, cmOK, true);
        d->selectNext();
        return d;
    });
}

std::string editMacros(Project& project, EditorPosition& position, const MotorSettings& settings,
                       DialogRecords& records) {
    StoredSteps stored;
    const MacroEditing editing{project, position, settings, records, stored};
    // Speeds are edited in Different time only, and each mode has its own record, so the dialog
    // and the record must be chosen as a pair.
    if (settings.motionMode == DifferentTime)
        editMacrosWith(editing, records.MacroStepSpeedData, macroStepSpeedDialog);
    else
        editMacrosWith(editing, records.MacroStepData, macroStepDialog);
    // Made after the last edit, so the notice compares the stored steps with the table as the
    // editor leaves it.
    return stepsPastTheEndNotice(project.stepTable, stored);
}
