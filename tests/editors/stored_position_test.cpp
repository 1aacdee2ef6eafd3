/*
 * Checks the path of a typed position from dialog text to step table and back. Texts packed into a
 * record are read into values, which are either tested for a refusal message or stored in the
 * entry that positionEntry gives for the position. A store fills numeric targets and their text
 * mirrors, and loading the dialog afterwards takes its texts from those mirrors. The tests that
 * store run on the project supplied by FreshTable.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data/bounded_text.h"
#include "data/file_state.h"
#include "data/step_table.h"
#include "editors/stored_position.h"
#include "tests/editors/fresh_table.h"

namespace {

// Value-initialising the record zeroes both texts before the copies go in.
PositionRecord record(const char* x, const char* y) {
    PositionRecord r{};
    copyBounded(r.x, x);
    copyBounded(r.y, y);
    return r;
}

struct PositionCheck {
    const char* x;
    const char* y;
    const char* message;  // "" when accepted
};

class PositionChecks : public ::testing::TestWithParam<PositionCheck> {};

TEST_P(PositionChecks, ReportTheFirstCoordinateOutOfRange) {
    EXPECT_EQ(positionRefusal(readPosition(record(GetParam().x, GetParam().y))).detail,
              GetParam().message)
        << "x \"" << GetParam().x << "\" y \"" << GetParam().y << "\"";
}

constexpr const char* X_REFUSED = "Position X value 0-65535 !";
constexpr const char* Y_REFUSED = "Position Y value 0-65535 !";

// The rows sit on both sides of the limits: 0 and 65535 pass, -1 and 65536 do not. In the last row
// both coordinates are out of range and the X message is expected, so X has to be judged first.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionChecks,
    ::testing::Values(PositionCheck{"0", "0", ""}, PositionCheck{"65535", "65535", ""},
                      PositionCheck{"", "", ""}, PositionCheck{"-1", "0", X_REFUSED},
                      PositionCheck{"65536", "0", X_REFUSED}, PositionCheck{"0", "-1", Y_REFUSED},
                      PositionCheck{"0", "65536", Y_REFUSED},
                      PositionCheck{"-1", "65536", X_REFUSED}));

class StoringAPosition : public FreshTable {};

TEST_F(StoringAPosition, WritesTargetsAndMirrorsOfThatPositionOnly) {
    // This is a reference into the live table, so the expectations below see what the store wrote.
    StepEntry& e = project.stepTable.entry[positionEntry(3)];
    e.flags = 0x55;
    e.delay = 12;
    e.outputLine = 1;
    // A full copy taken just before the store, as the reference for the entries that must stay
    // untouched.
    const StepTable before = project.stepTable;

    storePositionValues(project, 3, readPosition(record("65535", "")));

    EXPECT_EQ(e.posX, 65535);
    EXPECT_EQ(e.posY, 0);
    // Mirrors are six characters wide: five digits get one leading blank.
    EXPECT_STREQ(e.posXText, " 65535");
    EXPECT_STREQ(e.posYText, "     0");  // empty reads as 0, shown right-aligned
    EXPECT_EQ(e.flags, 0x55);
    EXPECT_EQ(e.delay, 12);
    EXPECT_EQ(e.outputLine, 1);
    EXPECT_EQ(project.fileEdited, 1);
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        if (i == positionEntry(3)) continue;
        ASSERT_EQ(std::memcmp(&project.stepTable.entry[i], &before.entry[i], sizeof(StepEntry)), 0)
            << "entry " << i;
    }
}

TEST_F(StoringAPosition, TheDialogOpensOnTheMirrors) {
    // The typed "  12" comes back as "    12" and "4x" as "     4", so the dialog shows the stored
    // value in its six-character form and not what was typed.
    storePositionValues(project, 9, readPosition(record("  12", "4x")));
    PositionRecord loaded;
    // Filling the record with 'z' leaves no terminator in it, so both texts match only if the load
    // writes and ends them itself.
    std::memset(&loaded, 'z', sizeof loaded);
    loadPosition(project.stepTable, loaded, 9);
    EXPECT_STREQ(loaded.x, "    12");
    EXPECT_STREQ(loaded.y, "     4");
}

}  // namespace
