/*
 * Checks what follows when a macro step is stored, how a typed step number is read, and the notice
 * about steps past a macro's end. Steps and macros are counted from 0 in the data and from 1 in
 * what the user types or reads, so a typed 50 is index 49. The table tests start from a fresh
 * project and set just the fields they need; a length they leave alone stays at its start value of
 * 1.
 */
#include <gtest/gtest.h>

#include "data/bounded_text.h"
#include "data/step_table.h"
#include "editors/editor_state.h"
#include "editors/macro_walk.h"
#include "tests/editors/fresh_table.h"

namespace {

class AfterAStoredStep : public FreshTable {};

// With no end pending the result is false: the editor goes on to another step, and the stored
// length must survive that.
TEST_F(AfterAStoredStep, OkNextOpensTheNextStepAndLeavesTheLength) {
    position.currentMacro = 4;
    position.currentStep = 6;
    project.stepTable.macroLength[4] = 12;

    EXPECT_FALSE(completeStoredStep(project.stepTable, position));
    EXPECT_EQ(position.currentStep, 7);
    EXPECT_EQ(project.stepTable.macroLength[4], 12);
}

// The last index, 49, wraps to 0. Wrapping is not ending, so the length keeps its start value of
// 1.
TEST_F(AfterAStoredStep, OkNextOnStep50OpensStep1) {
    position.currentMacro = 9;
    position.currentStep = 49;

    EXPECT_FALSE(completeStoredStep(project.stepTable, position));
    EXPECT_EQ(position.currentStep, 0);
    EXPECT_EQ(project.stepTable.macroLength[9], 1);
}

struct EndCase {
    // An index from 0, while the two lengths are counts: ending at index 6 gives length 7.
    int16_t step;
    int16_t lengthBefore;
    int16_t lengthAfter;
};

class AnEndedStep : public FreshTable, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnEndedStep, BecomesTheLastStepOfItsMacroAlone) {
    position.currentMacro = 3;
    position.currentStep = GetParam().step;
    project.stepTable.macroLength[3] = GetParam().lengthBefore;
    position.endPending = 1;

    // The pending end makes the call return true and set the length to step + 1, whether the macro
    // grows or shrinks. The flag must be used up, or the next stored step would end the macro too.
    EXPECT_TRUE(completeStoredStep(project.stepTable, position));
    EXPECT_EQ(project.stepTable.macroLength[3], GetParam().lengthAfter);
    EXPECT_EQ(position.endPending, 0);
    EXPECT_EQ(position.currentStep, GetParam().step)
        << "the list comes back; the step is not advanced";
    for (int macro = 0; macro < MACRO_COUNT; ++macro) {
        if (macro == 3) continue;
        EXPECT_EQ(project.stepTable.macroLength[macro], 1) << "macro " << macro;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AnEndedStep,
                         ::testing::Values(EndCase{6, 1, 7},      // longer than before
                                           EndCase{2, 20, 3},     // shorter than before
                                           EndCase{0, 9, 1},      // the first step
                                           EndCase{49, 1, 50}));  // the last one

struct GotoCase {
    const char* text;
    int target;  // -1: refused
};

class GotoText : public ::testing::TestWithParam<GotoCase> {};

TEST_P(GotoText, NamesAStepFrom1To50) {
    GotoRecord record{};
    copyBounded(record.step, GetParam().text);
    const auto target = gotoTarget(record);
    // An empty result is mapped to -1, which no accepted step can give because targets start at 0.
    EXPECT_EQ(target.value_or(-1), GetParam().target) << "\"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, GotoText,
                         ::testing::Values(GotoCase{"1", 0}, GotoCase{"50", 49}, GotoCase{" 7x", 6},
                                           GotoCase{"+5", 4}, GotoCase{"0", -1}, GotoCase{"51", -1},
                                           GotoCase{"", -1}, GotoCase{"abc", -1},
                                           GotoCase{"-3", -1}, GotoCase{"999", -1}));

class StepsPastTheEnd : public FreshTable {};

// Told for the macro stored in last among those with a step past their last; nothing when
// every stored step is run.
TEST_F(StepsPastTheEnd, AreToldForTheMacroStoredInLast) {
    StoredSteps stored;
    EXPECT_EQ(stepsPastTheEndNotice(project.stepTable, stored), "");
    stored.stored(1, 0);  // macro 2, step 1 of its one
    EXPECT_EQ(stepsPastTheEndNotice(project.stepTable, stored), "");
    stored.stored(1, 1);
    EXPECT_EQ(stepsPastTheEndNotice(project.stepTable, stored),
              "Macro 2 ends at step 1; End sets the last step.");
    project.stepTable.macroLength[6] = 3;
    stored.stored(6, 4);
    stored.stored(6, 2);  // the furthest counts, not the last stored
    EXPECT_EQ(stepsPastTheEndNotice(project.stepTable, stored),
              "Macro 7 ends at step 3; End sets the last step.");
    // Length 5 now covers index 4, so macro 7 drops out and macro 2, still too short, is named
    // again. The notice follows the lengths at the time of the call, not those at the time of
    // storing.
    project.stepTable.macroLength[6] = 5;  // ended further on
    EXPECT_EQ(stepsPastTheEndNotice(project.stepTable, stored),
              "Macro 2 ends at step 1; End sets the last step.");
}

}  // namespace
