#include "editors/positions_editor.h"

#include <string>
#include <vector>

#include "data/file_state.h"
#include "data/step_table.h"
#include "editors/dialog_records.h"
#include "editors/distance_fields.h"
#include "editors/editor_state.h"
#include "editors/numbered_text.h"
#include "editors/stored_position.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/message_box.h"
#include "ui/radio_cluster.h"

namespace {

// Until values that pass the checks are confirmed or the operator cancels; a refused value
// brings the dialog back with what was typed.
void editPosition(Project& project, const EditorPosition& position, PositionRecord& record) {
    loadPosition(project.stepTable, record, position.currentStep);
    for (;;) {
        if (execDialog(positionDialog(project, position, record)) != cmOK) return;
        const PositionValues values = readPosition(record);
        if (const Status refusal = positionRefusal(values); !refusal.ok()) {
            showError(refusal.detail);
            continue;
        }
        storePositionValues(project, position.currentStep, values);
        return;
    }
}

}  // namespace

std::unique_ptr<ConsoleDialog> positionListDialog(const Project& project,
                                                  ListSelectionRecord& selection) {
    return buildDialog([&project, &selection] {
        auto d = std::make_unique<ConsoleDialog>(project.projectPath, TRect{2, 4, 48, 21});
        // Only as wide as its marks: a cluster under the row texts paints over them whenever
        // it redraws, so the texts stand beside it instead of in front of it.
        auto* rows = d->addRadioButtons({2, 3, 7, 13}, std::vector<std::string>(POSITION_COUNT, ""),
                                        selection.index);
        d->addLabel("~S~elect:", {2, 2, 20, 3}, rows);
        d->addStaticText("     Pos.X     Pos.Y", {21, 2, 43, 3});
        for (int i = 0; i < POSITION_COUNT; ++i) {
            const StepEntry& e = project.stepTable.entry[positionEntry(i)];
            d->addStaticText(numberedText(" Position %2d:", i + 1), {8, 3 + i, 26, 4 + i});
            d->addStaticText(e.posXText, {26, 3 + i, 36, 4 + i});
            d->addStaticText(e.posYText, {36, 3 + i, 42, 4 + i});
        }
        d->addButton("~E~dit", {2, 14, 18, 16}, cmOK, true);
        d->addButton("~C~ancel", {28, 14, 44, 16}, cmCancel);
        d->selectNext();
        return d;
    });
}

std::unique_ptr<ConsoleDialog> positionDialog(const Project& project,
                                              const EditorPosition& position,
                                              PositionRecord& record) {
    return buildDialog([&project, &position, &record] {
        auto d = std::make_unique<ConsoleDialog>(project.projectPath, TRect{0, 2, 50, 12});
        d->addStaticText(numberedText("Position %d", position.currentStep + 1), {20, 2, 46, 3});
        addPositionX(*d, record.x);
        addPositionY(*d, record.y);
        d->addButton("O~K~", {32, 4, 46, 6}, cmOK, true);
        d->addButton("~C~ancel", {32, 6, 46, 8}, cmCancel);
        d->selectNext();
        return d;
    });
}

void editPositions(Project& project, EditorPosition& position, DialogRecords& records) {
    records.ListSelection.index = 0;
    // Whatever the position dialog ended with, the list comes back on the same row.
    while (execDialog(positionListDialog(project, records.ListSelection)) == cmOK) {
        position.currentStep = int16_t(records.ListSelection.index);
        editPosition(project, position, records.PositionData);
    }
}
