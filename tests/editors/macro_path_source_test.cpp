// Which steps the path view shows: the listed macro to its length; in a step dialog the
// macro up to the step being edited, with what is typed in place of that step when it
// would be accepted. Nothing is stored either way.
#include <gtest/gtest.h>

#include <cstring>

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "editors/editor_state.h"
#include "editors/macro_path_source.h"
#include "tests/editors/fresh_table.h"

namespace {

class PathSource : public FreshTable {
protected:
    void SetUp() override {
        // The base class fills the project with the start values, so it goes first; called later,
        // it could overwrite the steps stored below.
        FreshTable::SetUp();
        // Macro index 4 gets the steps (10, -5), (20, -5) and (30, -5). The X values differ so
        // that a test can tell which step it was given.
        for (int s = 0; s < 3; ++s)
            storeStepDistances(project.stepTable, macroStepEntry(4, s), 10 * (s + 1), -5);
        project.stepTable.macroLength[4] = 3;
    }

    MotorSettings settings;

    // The fields not set here keep the defaults of StepValues; a test that needs speeds sets
    // withSpeeds and both speeds itself.
    static StepValues typed(int32_t x, int32_t y) {
        StepValues step;
        step.x = x;
        step.y = y;
        return step;
    }
};

TEST_F(PathSource, TheListedMacroRunsToItsLength) {
    const MacroPathSource source = listedMacroPath(project.stepTable, settings, 4);
    ASSERT_EQ(source.steps.size(), 3u);
    EXPECT_EQ(source.steps[2].x, 30);
    EXPECT_EQ(source.steps[2].y, -5);
    EXPECT_EQ(source.summary.macro, 4);
    // The list has no step under edit, so nothing is highlighted. The macro number in the summary
    // is the index from 0, not the number shown to the user.
    EXPECT_EQ(source.summary.highlight, NO_STEP);
}

TEST_F(PathSource, TheEditedStepShowsWhatIsTypedAndTheTableKeepsItsValues) {
    position.currentMacro = 4;
    position.currentStep = 1;
    const StepEntry before = project.stepTable.entry[macroStepEntry(4, 1)];
    const MacroPathSource source =
        editedMacroPath(project.stepTable, settings, position, typed(-7, 8));
    ASSERT_EQ(source.steps.size(), 3u);
    EXPECT_EQ(source.steps[1].x, -7);
    EXPECT_EQ(source.steps[1].y, 8);
    EXPECT_EQ(source.summary.highlight, 1);
    EXPECT_TRUE(source.summary.typed);
    // Comparing the whole entry byte by byte also catches a change to its texts, flags or ratio,
    // which a check of the two distances would miss.
    EXPECT_EQ(std::memcmp(&before, &project.stepTable.entry[macroStepEntry(4, 1)], sizeof before),
              0);
    EXPECT_EQ(project.fileEdited, 0);
}

TEST_F(PathSource, ATypedStepThatWouldBeRefusedLeavesTheStoredOne) {
    position.currentMacro = 4;
    position.currentStep = 0;
    // 70000 is above the limit of 65535 for a distance, so the path falls back to the stored X of
    // 10 and the summary does not claim a typed step.
    const MacroPathSource source =
        editedMacroPath(project.stepTable, settings, position, typed(70000, 0));
    EXPECT_EQ(source.steps[0].x, 10);
    EXPECT_FALSE(source.summary.typed);
}

TEST_F(PathSource, TypedValuesThatAreTheStoredOnesAreNotCalledTyped) {
    position.currentMacro = 4;
    position.currentStep = 2;
    // Step index 2 was stored as 10 * (2 + 1) = 30 and -5, exactly what is typed here. The typed
    // mark therefore depends on a difference in value, not on a dialog being open.
    EXPECT_FALSE(
        editedMacroPath(project.stepTable, settings, position, typed(30, -5)).summary.typed);
}

TEST_F(PathSource, AStepBeyondTheEndTakesThePathUpToIt) {
    position.currentMacro = 4;
    position.currentStep = 5;
    const MacroPathSource source =
        editedMacroPath(project.stepTable, settings, position, typed(1, 1));
    // Step index 5 is the sixth step, so six steps are drawn although the macro ends after three.
    // The summary keeps both counts, which lets a reader of it tell that the path runs past the
    // end.
    EXPECT_EQ(source.steps.size(), 6u);
    EXPECT_EQ(source.summary.steps, 6);
    EXPECT_EQ(source.summary.macroLength, 3);
}

TEST_F(PathSource, DifferentTimeTypedSpeedsAreThePeriods) {
    settings.motionMode = DifferentTime;
    position.currentMacro = 4;
    position.currentStep = 2;
    // The two speeds differ so that swapped axes would show up.
    StepValues step = typed(3, 4);
    step.withSpeeds = true;
    step.speedX = 17;
    step.speedY = 250;
    const MacroPathSource source = editedMacroPath(project.stepTable, settings, position, step);
    EXPECT_EQ(source.steps[2].periodX, 17);
    EXPECT_EQ(source.steps[2].periodY, 250);
    EXPECT_EQ(source.summary.mode, DifferentTime);
}

}  // namespace
