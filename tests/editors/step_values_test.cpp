/*
 * Follows a macro step from the dialog's text fields into the step table and back. readStep()
 * turns a record into numbers, stepRefusal() names the first value out of range, storeStep()
 * writes the numbers and their texts into one table entry, and loadStep() copies those texts into
 * a record again. The same-time and different-time records take the same route, but only the
 * latter carries speeds. The storing tests pass values within the limits straight to storeStep()
 * and compare the entry with the start values that FreshTable set up.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data/bounded_text.h"
#include "data/file_state.h"
#include "data/step_table.h"
#include "editors/step_values.h"
#include "tests/editors/fresh_table.h"

namespace {

// The field is taken as an array reference so that its size is still known when copyBounded() is
// called; a plain pointer would lose it.
template <size_t N>
void put(char (&field)[N], const char* text) {
    copyBounded(field, text);
}

MacroStepRecord sameTimeRecord(const char* x, const char* y, const char* delay,
                               uint16_t output = 0) {
    // The braces zero the whole record, so no field holds leftover bytes before the texts are
    // copied in.
    MacroStepRecord record{};
    put(record.x, x);
    put(record.y, y);
    put(record.delay, delay);
    record.output = output;
    return record;
}

MacroStepSpeedRecord differentTimeRecord(const char* x, const char* speedX, const char* y,
                                         const char* speedY, const char* delay,
                                         uint16_t output = 0) {
    MacroStepSpeedRecord record{};
    put(record.x, x);
    put(record.speedX, speedX);
    put(record.y, y);
    put(record.speedY, speedY);
    put(record.delay, delay);
    record.output = output;
    return record;
}

// An empty detail means the step is accepted. Returning a std::string makes the tests compare the
// text, not the address of a literal.
std::string refusalOf(const StepValues& step) { return stepRefusal(step).detail; }

constexpr const char* ACCEPTED = "";
constexpr const char* X_REFUSED = "Position X value -65535->65535 !";
constexpr const char* Y_REFUSED = "Position Y value -65535->65535 !";
constexpr const char* SPEED_X_REFUSED = "Speed X value 1->250 !";
constexpr const char* SPEED_Y_REFUSED = "Speed Y value 1->250 !";
constexpr const char* DELAY_REFUSED = "Delay value 0-30 !";

TEST(ReadingAStep, TakesTheDecimalRuleForEveryField) {
    // Leading blanks are skipped, a sign is taken and reading stops at the first character that is
    // not a digit, so "+45x" gives 45. An empty field gives 0.
    const StepValues same = readStep(sameTimeRecord("  -123", "+45x", "", 1));
    EXPECT_EQ(same.x, -123);
    EXPECT_EQ(same.y, 45);
    EXPECT_EQ(same.delay, 0);
    EXPECT_EQ(same.output, 1);
    EXPECT_FALSE(same.withSpeeds);

    // Text without digits also reads as 0, not as an error. For a speed that 0 lies below the
    // lower limit, so the range check refuses it later. withSpeeds follows from the type of record
    // that was read.
    const StepValues different = readStep(differentTimeRecord("7", "abc", "-8", " 99", "12"));
    EXPECT_TRUE(different.withSpeeds);
    EXPECT_EQ(different.x, 7);
    EXPECT_EQ(different.speedX, 0);
    EXPECT_EQ(different.y, -8);
    EXPECT_EQ(different.speedY, 99);
    EXPECT_EQ(different.delay, 12);
}

struct SameTimeCheck {
    const char* x;
    const char* y;
    const char* delay;
    const char* message;  // ACCEPTED or the refusal
};

class SameTimeChecks : public ::testing::TestWithParam<SameTimeCheck> {};

TEST_P(SameTimeChecks, ReportOnlyTheFirstFailureInTheOrderXYDelay) {
    const SameTimeCheck& c = GetParam();
    EXPECT_EQ(refusalOf(readStep(sameTimeRecord(c.x, c.y, c.delay))), c.message)
        << "x \"" << c.x << "\" y \"" << c.y << "\" delay \"" << c.delay << "\"";
}

// The limits themselves are accepted and the next value on either side is refused. In the row with
// 65536, 65536 and 31 all three fields are wrong, yet only X is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, SameTimeChecks,
    ::testing::Values(SameTimeCheck{"65535", "0", "0", ACCEPTED},
                      SameTimeCheck{"-65535", "-65535", "30", ACCEPTED},
                      SameTimeCheck{"", "", "", ACCEPTED},  // empty fields read as 0
                      SameTimeCheck{"65536", "0", "0", X_REFUSED},
                      SameTimeCheck{"-65536", "0", "0", X_REFUSED},
                      SameTimeCheck{"999999", "0", "0", X_REFUSED},
                      SameTimeCheck{"65536", "65536", "31", X_REFUSED},  // X first
                      SameTimeCheck{"0", "65536", "31", Y_REFUSED},      // then Y
                      SameTimeCheck{"0", "-65536", "0", Y_REFUSED},
                      SameTimeCheck{"0", "0", "31", DELAY_REFUSED},
                      SameTimeCheck{"0", "0", "-1", DELAY_REFUSED}));

struct DifferentTimeCheck {
    const char* x;
    const char* speedX;
    const char* y;
    const char* speedY;
    const char* delay;
    const char* message;
};

class DifferentTimeChecks : public ::testing::TestWithParam<DifferentTimeCheck> {};

TEST_P(DifferentTimeChecks, PutEachSpeedAfterItsDistance) {
    const DifferentTimeCheck& c = GetParam();
    EXPECT_EQ(refusalOf(readStep(differentTimeRecord(c.x, c.speedX, c.y, c.speedY, c.delay))),
              c.message)
        << "x \"" << c.x << "\" speed \"" << c.speedX << "\" y \"" << c.y << "\" speed \""
        << c.speedY << "\" delay \"" << c.delay << "\"";
}

// The last five rows begin with all five fields wrong and correct one more each time, so the
// message moves from X to speed X, Y, speed Y and finally the delay. An empty speed is refused
// just like "0", whereas an empty distance would pass.
INSTANTIATE_TEST_SUITE_P(
    Table, DifferentTimeChecks,
    ::testing::Values(DifferentTimeCheck{"0", "1", "0", "250", "0", ACCEPTED},
                      DifferentTimeCheck{"0", "250", "0", "1", "30", ACCEPTED},
                      DifferentTimeCheck{"0", "0", "0", "1", "0", SPEED_X_REFUSED},
                      DifferentTimeCheck{"0", "", "0", "1", "0", SPEED_X_REFUSED},
                      DifferentTimeCheck{"0", "251", "0", "1", "0", SPEED_X_REFUSED},
                      DifferentTimeCheck{"0", "1", "0", "0", "0", SPEED_Y_REFUSED},
                      DifferentTimeCheck{"0", "1", "0", "", "0", SPEED_Y_REFUSED},
                      DifferentTimeCheck{"0", "1", "0", "251", "0", SPEED_Y_REFUSED},
                      DifferentTimeCheck{"70000", "0", "70000", "0", "31", X_REFUSED},
                      DifferentTimeCheck{"0", "0", "70000", "0", "31", SPEED_X_REFUSED},
                      DifferentTimeCheck{"0", "1", "70000", "0", "31", Y_REFUSED},
                      DifferentTimeCheck{"0", "1", "0", "0", "31", SPEED_Y_REFUSED},
                      DifferentTimeCheck{"0", "1", "0", "1", "31", DELAY_REFUSED}));

struct SameTimeStore {
    const char* x;
    const char* y;
    const char* delay;
    // The numbers hold the distance without its sign; the sign survives in the text and in the
    // flags.
    int32_t posX, posY;
    const char* posXText;
    const char* posYText;
    // Bit 0 is set when X is not negative, bit 1 when Y is not negative and bit 2 when Y leads;
    // the delay sits above them, times 8. For -10, 20 and delay 5 that is 0 + 2 + 4 + 40 = 46. Y
    // also leads when both distances are equal, and the largest delay gives 30 * 8 + 7 = 247,
    // which still fits a byte.
    uint16_t flags;
    // Read as one 16-bit number, ratioHi and ratioLo hold 65536 minus 150 times the longer
    // distance over the shorter. For 300 and 100 that is 65536 - 450 = 65086, or 254 * 256 + 62.
    // Two zero distances give the same result as equal ones, and when just one is zero the ratio
    // is not written.
    int16_t ratioFlag, ratioHi, ratioLo;  // 1, 2, 3: left as they were
};

// GoogleTest finds this function by its name and the argument's type. Without it a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const SameTimeStore& c, std::ostream* out) {
    *out << "x " << c.x << " y " << c.y << " delay " << c.delay;
}

class StoringASameTimeStep : public FreshTable,
                             public ::testing::WithParamInterface<SameTimeStore> {};

// Entries lie macro after macro, so this is step index 6 of macro index 3. It has neighbours on
// both sides, which lets a write to the wrong entry be noticed.
constexpr int ENTRY = 3 * MACRO_STEP_COUNT + 6;

TEST_P(StoringASameTimeStep, DerivesDirectionsLeadingAxisAndRatio) {
    const SameTimeStore& c = GetParam();
    StepEntry& e = project.stepTable.entry[ENTRY];
    // Marker values: a row that expects 1, 2, 3 proves that storing left the ratio alone, and any
    // other result must have been written by storeStep().
    e.ratioFlag = 1;
    e.ratioHi = 2;
    e.ratioLo = 3;
    e.flags = 0xFF;  // nothing of an earlier step survives

    storeStep(project, ENTRY, readStep(sameTimeRecord(c.x, c.y, c.delay)));

    EXPECT_EQ(e.posX, c.posX);
    EXPECT_EQ(e.posY, c.posY);
    EXPECT_STREQ(e.posXText, c.posXText);
    EXPECT_STREQ(e.posYText, c.posYText);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.ratioFlag, c.ratioFlag);
    EXPECT_EQ(e.ratioHi, c.ratioHi);
    EXPECT_EQ(e.ratioLo, c.ratioLo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoringASameTimeStep,
    ::testing::Values(
        SameTimeStore{"-10", "20", "5", 10, 20, "   -10", "    20", 46, 255, 254, 212},
        SameTimeStore{"300", "100", "0", 300, 100, "   300", "   100", 3, 255, 254, 62},
        SameTimeStore{"100", "300", "0", 100, 300, "   100", "   300", 7, 255, 254, 62},
        SameTimeStore{"", "", "30", 0, 0, "     0", "     0", 247, 255, 255, 106},
        SameTimeStore{"50", "-50", "0", 50, 50, "    50", "   -50", 5, 255, 255, 106},
        SameTimeStore{"100", "0", "0", 100, 0, "   100", "     0", 3, 1, 2, 3},
        SameTimeStore{"0", "100", "0", 0, 100, "     0", "   100", 7, 1, 2, 3},
        SameTimeStore{"-40000", "0", "0", 40000, 0, "-40000", "     0", 2, 1, 2, 3},
        SameTimeStore{"65535", "-65535", "1", 65535, 65535, " 65535", "-65535", 13, 255, 255,
                      106}));

TEST_F(FreshTable, ASameTimeStepKeepsTheSpeedsAndStoresDelayAndOutput) {
    StepEntry& e = project.stepTable.entry[ENTRY];
    e.speedX = 77;
    put(e.speedXText, " 77");

    storeStep(project, ENTRY, readStep(sameTimeRecord("1", "2", "9", 1)));

    EXPECT_EQ(e.delay, 9);
    EXPECT_STREQ(e.delayText, " 9");
    EXPECT_EQ(e.outputLine, 1);
    EXPECT_EQ(e.speedX, 77);
    EXPECT_STREQ(e.speedXText, " 77");
    // Nothing set this speed, so 1 is the start value, left alone just as the 77 was.
    EXPECT_EQ(e.speedY, 1);
    EXPECT_EQ(project.fileEdited, 1);
}

TEST_F(FreshTable, ADifferentTimeStepKeepsTheRatioAndLetsYLead) {
    StepEntry& e = project.stepTable.entry[ENTRY];
    e.ratioFlag = 1;
    e.ratioHi = 2;
    e.ratioLo = 3;

    storeStep(project, ENTRY, readStep(differentTimeRecord("300", "250", "-100", "1", "2", 1)));

    EXPECT_EQ(e.posX, 300);
    EXPECT_EQ(e.posY, 100);
    // The distance text is right-aligned to six characters and keeps the minus sign that posY
    // drops.
    EXPECT_STREQ(e.posYText, "  -100");
    EXPECT_EQ(e.speedX, 250);
    EXPECT_EQ(e.speedY, 1);
    EXPECT_STREQ(e.speedXText, "250");
    EXPECT_STREQ(e.speedYText, "  1");
    // Bit 1 stays clear because Y is negative, which leaves 1 + 4 + 16 = 21.
    EXPECT_EQ(e.flags, 1 + 4 + 2 * 8);  // X not negative, Y leads although X is longer, delay 2
    EXPECT_EQ(e.ratioFlag, 1);
    EXPECT_EQ(e.ratioHi, 2);
    EXPECT_EQ(e.ratioLo, 3);
    EXPECT_EQ(e.outputLine, 1);
    EXPECT_EQ(project.fileEdited, 1);
}

TEST_F(FreshTable, StoringAStepTouchesNoOtherEntry) {
    const StepTable before = project.stepTable;
    // Both kinds of step are stored one after the other, so one comparison covers the writes of
    // each.
    storeStep(project, ENTRY, readStep(differentTimeRecord("-5", "9", "6", "8", "3", 1)));
    storeStep(project, ENTRY, readStep(sameTimeRecord("7", "-7", "4", 0)));
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        if (i == ENTRY) continue;
        ASSERT_EQ(std::memcmp(&project.stepTable.entry[i], &before.entry[i], sizeof(StepEntry)), 0)
            << "entry " << i;
    }
    // The entry lies beyond the macro's start length of 1, yet storing there must not lengthen the
    // macro; the length is a separate decision from the step's contents.
    EXPECT_EQ(
        std::memcmp(project.stepTable.macroLength, before.macroLength, sizeof before.macroLength),
        0);
}

TEST_F(FreshTable, TheDialogOpensOnTheMirrorsSignsIncluded) {
    storeStep(project, ENTRY, readStep(differentTimeRecord("-40000", "12", "5", "250", "30", 1)));

    MacroStepSpeedRecord different;
    // The record is filled with non-zero bytes first, so a field that loadStep() skips, or a text
    // left without its terminator, cannot pass for a correct one.
    std::memset(&different, 'z', sizeof different);
    // The type of the record selects the fields that are loaded; the same entry fills the shorter
    // record further down, without speeds.
    loadStep(project.stepTable, different, ENTRY);
    EXPECT_STREQ(different.x, "-40000");
    EXPECT_STREQ(different.speedX, " 12");
    EXPECT_STREQ(different.y, "     5");
    EXPECT_STREQ(different.speedY, "250");
    EXPECT_STREQ(different.delay, "30");
    EXPECT_EQ(uint16_t(different.output), 1);  // packed: read by value

    MacroStepRecord same;
    std::memset(&same, 'z', sizeof same);
    loadStep(project.stepTable, same, ENTRY);
    EXPECT_STREQ(same.x, "-40000");
    EXPECT_STREQ(same.y, "     5");
    EXPECT_STREQ(same.delay, "30");
    // The cast makes a copy, because EXPECT_EQ binds its arguments to references and a packed
    // field cannot be bound that way.
    EXPECT_EQ(uint16_t(same.output), 1);
}

TEST_F(FreshTable, AMirrorFromAProjectFileIsShownAsItStands) {
    StepEntry& e = project.stepTable.entry[ENTRY];
    // These texts lack the padding storeStep() would give them, and the numbers beside them are
    // not updated. Getting "12" and "3" back unchanged shows that the dialog copies the text and
    // does not format the number again.
    put(e.posXText, "12");
    put(e.delayText, "3");
    MacroStepRecord record;
    loadStep(project.stepTable, record, ENTRY);
    EXPECT_STREQ(record.x, "12");
    EXPECT_STREQ(record.delay, "3");
}

}  // namespace
