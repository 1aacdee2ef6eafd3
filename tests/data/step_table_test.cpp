/*
 * Checks that the numbers of a table entry, their text mirrors and the packed flags agree after
 * each kind of store. The tests fill a project with defaults, call the store functions on an entry
 * and read its fields back. Distances are kept as magnitudes with their signs in flag bits 0 and
 * 1, while the texts keep the minus sign. The delay is held twice, in its own field and in the
 * flags from bit 3 upwards.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/step_table.h"

namespace {

// The junk makes a field that the filling forgets visible. The ratio fields are set to 0, so the
// later check for 0 holds whether the filling writes them or leaves them alone.
void scribbleOverEverything(Project& project) {
    memset(&project.stepTable, 0x5A, sizeof project.stepTable);
    for (StepEntry& e : project.stepTable.entry) e.ratioFlag = e.ratioHi = e.ratioLo = 0;
    memset(project.lastEditedFile, 'x', sizeof project.lastEditedFile);
}

// The texts are padded on the left to a fixed width: six characters for distances, three for
// speeds and two for delays.
TEST(DefaultFilling, GivesEveryEntryItsStartValues) {
    Project project;
    scribbleOverEverything(project);
    fillProgramDefaults(project);

    for (int i = 0; i < ENTRY_COUNT; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const StepEntry& e = project.stepTable.entry[i];
        EXPECT_EQ(e.posX, 0);
        EXPECT_EQ(e.posY, 0);
        EXPECT_EQ(e.speedX, 1);
        EXPECT_EQ(e.speedY, 1);
        EXPECT_EQ(e.delay, 0);
        EXPECT_EQ(e.flags, 7);
        EXPECT_EQ(e.outputLine, 0);
        EXPECT_EQ(e.ratioFlag, 0);
        EXPECT_EQ(e.ratioHi, 0);
        EXPECT_EQ(e.ratioLo, 0);
        EXPECT_STREQ(e.posXText, "     0");
        EXPECT_STREQ(e.posYText, "     0");
        EXPECT_STREQ(e.speedXText, "  1");
        EXPECT_STREQ(e.speedYText, "  1");
        EXPECT_STREQ(e.delayText, " 0");
    }
    for (int16_t length : project.stepTable.macroLength) EXPECT_EQ(length, 1);
    EXPECT_STREQ(project.lastEditedFile[SameTime], "new1.dat");
    EXPECT_STREQ(project.lastEditedFile[DifferentTime], "new2.dat");
}

// A step's entry is macro * 50 + step, so macro 2, step 3 is 103. The ten positions take 500 to
// 509, which makes 510 used entries.
TEST(EntryIndex, MacrosFillTheFirst500AndPositionsFollow) {
    EXPECT_EQ(macroStepEntry(0, 0), 0);
    EXPECT_EQ(macroStepEntry(2, 3), 103);
    EXPECT_EQ(macroStepEntry(9, 49), 499);
    EXPECT_EQ(positionEntry(0), 500);
    EXPECT_EQ(positionEntry(9), 509);
    EXPECT_EQ(USED_ENTRY_COUNT, 510);
}

// The fields x and y are the signed input; posX and posY are the magnitudes expected in the table.
struct StepCase {
    int32_t x, y;
    int16_t delay;
    int32_t posX, posY;
    const char* posXText;
    const char* posYText;
    const char* delayText;
    uint16_t flags;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << "x " << c.x << " y " << c.y << " delay " << c.delay;
}

class StoringAStep : public ::testing::TestWithParam<StepCase> {};

// Without the Same-time rule for the leading axis, which clears bit 2 only when X is
// longer: these cases keep it set, as Different time always does.
TEST_P(StoringAStep, SetsNumbersMirrorsAndFlagsTogether) {
    Project project;
    const StepCase& c = GetParam();
    fillProgramDefaults(project);
    const int entry = macroStepEntry(3, 7);
    storeStepDistances(project.stepTable, entry, c.x, c.y);
    storeStepDelay(project.stepTable, entry, c.delay);

    const StepEntry& e = project.stepTable.entry[entry];
    EXPECT_EQ(e.posX, c.posX);
    EXPECT_EQ(e.posY, c.posY);
    EXPECT_STREQ(e.posXText, c.posXText);
    EXPECT_STREQ(e.posYText, c.posYText);
    EXPECT_EQ(e.delay, c.delay);
    EXPECT_STREQ(e.delayText, c.delayText);
    // For x -10, y 20 and delay 5 the flags are 5 * 8 = 40, plus 4 for bit 2 and 2 for a Y that is
    // not negative: 46. Bit 0 is missing because X is negative.
    EXPECT_EQ(e.flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoringAStep,
    ::testing::Values(StepCase{-40000, 0, 0, 40000, 0, "-40000", "     0", " 0", 6},
                      StepCase{65535, 0, 0, 65535, 0, " 65535", "     0", " 0", 7},
                      StepCase{-10, 20, 5, 10, 20, "   -10", "    20", " 5", 46},
                      StepCase{0, 0, 30, 0, 0, "     0", "     0", "30", 247},
                      StepCase{300, 100, 0, 300, 100, "   300", "   100", " 0", 7},
                      StepCase{-65535, -65535, 1, 65535, 65535, "-65535", "-65535", " 1", 12}));

// The old delay bits must be cleared first. Merging 2 into the stored 30 would leave 30 and flags
// of 246 instead of 22.
TEST(StoringAStep, ANewDelayReplacesTheOldOneInTheFlags) {
    Project project;
    fillProgramDefaults(project);
    storeStepDistances(project.stepTable, 0, -1, 1);
    storeStepDelay(project.stepTable, 0, 30);
    storeStepDelay(project.stepTable, 0, 2);
    EXPECT_EQ(project.stepTable.entry[0].flags, 6 + 2 * 8);
}

TEST(StoringAStep, SpeedsGetTheirThreeCharacterMirrors) {
    Project project;
    fillProgramDefaults(project);
    storeStepSpeeds(project.stepTable, 42, 250, 7);
    const StepEntry& e = project.stepTable.entry[42];
    EXPECT_EQ(e.speedX, 250);
    EXPECT_EQ(e.speedY, 7);
    EXPECT_STREQ(e.speedXText, "250");
    EXPECT_STREQ(e.speedYText, "  7");
}

TEST(StoringAPosition, LeavesFlagsDelayAndOutputAlone) {
    Project project;
    fillProgramDefaults(project);
    const int entry = positionEntry(4);
    storeStepDistances(project.stepTable, entry, -5, -5);
    storeStepDelay(project.stepTable, entry, 9);
    project.stepTable.entry[entry].outputLine = 1;

    // The entry holds flags 4 + 72 from two negative distances and a delay of 9. The new values
    // are positive, yet the sign bits must stay clear: storing a position changes only the
    // distances and their texts.
    storePosition(project.stepTable, entry, 65535, 12);
    const StepEntry& e = project.stepTable.entry[entry];
    EXPECT_EQ(e.posX, 65535);
    EXPECT_EQ(e.posY, 12);
    EXPECT_STREQ(e.posXText, " 65535");
    EXPECT_STREQ(e.posYText, "    12");
    EXPECT_EQ(e.flags, 4 + 9 * 8);
    EXPECT_EQ(e.delay, 9);
    EXPECT_EQ(e.outputLine, 1);
}

// Each buffer has room for its fixed width and the terminator. The cut keeps the leading
// characters, so the text then shows another number: a delay of 100 reads "10".
TEST(Mirrors, AValueTooWideIsCutInsideItsBuffer) {
    char pos[POS_TEXT_SIZE];
    formatPosText(pos, -2147483647);
    EXPECT_STREQ(pos, "-21474");
    char speed[SPEED_TEXT_SIZE];
    formatSpeedText(speed, -32768);
    EXPECT_STREQ(speed, "-32");
    char delay[DELAY_TEXT_SIZE];
    formatDelayText(delay, 100);
    EXPECT_STREQ(delay, "10");
}

TEST(Magnitude, HoldsForTheMostNegativeValue) {
    EXPECT_EQ(magnitude(-40000), 40000);
    EXPECT_EQ(magnitude(0), 0);
    // The positive counterpart of INT32_MIN does not fit in 32 bits and plain negation would
    // overflow, so the result is one less.
    EXPECT_EQ(magnitude(INT32_MIN), INT32_MAX);
}

}  // namespace
