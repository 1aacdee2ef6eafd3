// Config > Programmable positions settings: the list of the ten stored positions, the
// position dialog, its checks, and the positions the controller receives.
#include <string>

#include "tests/e2e/editor_console.h"

namespace e2e {
namespace {

const std::string kXRefused = "Position X value 0-65535 !";
const std::string kYRefused = "Position Y value 0-65535 !";
// The blanks are part of the searched text, so a match starts at the first of them: Pos.X begins 5
// cells into it and Pos.Y 15 cells in, which the column checks of the list test count on.
const std::string kHeading = "     Pos.X     Pos.Y";

// Offsets from " Position  1:" (at 8) in the list, and from a label in the position dialog.
constexpr int LIST_MARK_OFFSET = 5;  // the mark at 3
constexpr int LIST_X_OFFSET = 18;    // the X mirror at 26
constexpr int LIST_Y_OFFSET = 28;    // the Y mirror at 36
constexpr int FIELD_OFFSET = 15;     // "Position X:" at 2, its line at 16 with one cell of margin

class PositionsEditor : public EditorConsoleTest {
protected:
    void openEditor() {
        // An ASSERT that fails inside a helper ends that helper and not the test calling it. The
        // helpers that press keys therefore look first whether one has already failed, so that no
        // keys go to a screen the test did not expect.
        if (HasFatalFailure()) return;
        chooseMenuItem("Config", "Programmable positions settings");
        ASSERT_TRUE(console->waitForText(kHeading));
    }

    // %2d pads to two digits, so row 1 and row 10 have labels of equal width and the offsets above
    // fit both; the colon ends the number.
    static std::string listRow(int position) { return numbered(" Position %2d:", position); }

    // The two mirrors a row of the list shows.
    std::string listed(int position) const {
        const auto at = screen().find(listRow(position));
        if (!at) return "<no row " + std::to_string(position) + ">";
        // The bar keeps the two six-cell columns apart and the blanks stay in, so a comparison
        // sees alignment as well as value: X 12 and Y 4000 read "    12|  4000".
        return screen().textAt(at->row, at->col + LIST_X_OFFSET, 6) + "|" +
               screen().textAt(at->row, at->col + LIST_Y_OFFSET, 6);
    }

    // From the list, chosen on `from`: Edit on `position`.
    void editPosition(int position, int from = 1) {
        if (HasFatalFailure()) return;
        // One Down for each row between: from 4 to 7 makes three presses. `from` has to be the row
        // chosen now and not lie below `position`, since the loop does not move up; the mark is
        // checked before Enter opens the dialog.
        for (int row = from; row < position; ++row) console->press(Key::Down);
        ASSERT_TRUE(rowChosen(listRow(position), LIST_MARK_OFFSET));
        console->press(Key::Enter);
        ASSERT_TRUE(dialogOpen(position));
    }

    // The blank after the number tells the dialog from a list row, which has a colon there, and
    // Position 1 from Position 10. An error message can lie over the same dialog, so its absence
    // is part of the condition: after a refusal this holds once the message has been closed.
    testing::AssertionResult dialogOpen(int position) {
        if (HasFatalFailure()) return lost();
        const std::string head = numbered("Position %d ", position);
        return console->waitUntil(head, [head](const Screen& s) {
            return s.contains(head) && s.contains("Position X:") && !s.contains("Error");
        });
    }

    testing::AssertionResult listOpenOn(int position) {
        if (HasFatalFailure()) return lost();
        auto shown = console->waitForText(kHeading);
        if (!shown) return shown;
        return rowChosen(listRow(position), LIST_MARK_OFFSET);
    }

    std::string x() const { return fieldRightOf("Position X:", FIELD_OFFSET, 6); }
    std::string y() const { return fieldRightOf("Position Y:", FIELD_OFFSET, 6); }

    // Leaves the editor from its list.
    void leaveEditor() {
        if (HasFatalFailure()) return;
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone(kHeading));
    }
};

TEST_F(PositionsEditor, TheListShowsTheTenMirrorsUnderTheHeadingBesideTheMarks) {
    startAtTopLevel();
    openEditor();
    EXPECT_TRUE(screen().contains("new1.dat")) << screen().dump();
    const auto heading = screen().find(kHeading);
    const auto first = screen().find(listRow(1));
    ASSERT_TRUE(heading && first) << screen().dump();
    EXPECT_EQ(heading->row, first->row - 1);
    // "Pos.X" and "Pos.Y" stand over the first five cells of their six-character columns.
    EXPECT_EQ(heading->col + 5, first->col + LIST_X_OFFSET) << screen().dump();
    EXPECT_EQ(heading->col + 15, first->col + LIST_Y_OFFSET) << screen().dump();
    EXPECT_TRUE(screen().findOnRow(heading->row, "Select:", 0)) << screen().dump();
    for (int position = 1; position <= 10; ++position) {
        const auto row = screen().find(listRow(position));
        ASSERT_TRUE(row) << "Position " << position << "\n" << screen().dump();
        EXPECT_EQ(row->row, first->row + position - 1);
        EXPECT_EQ(listed(position), "     0|     0") << screen().dump();
        EXPECT_EQ(screen().textAt(row->row, row->col - LIST_MARK_OFFSET, 3),
                  position == 1 ? "(•)" : "( )")
            << "Position " << position << "\n"
            << screen().dump();
    }
}

TEST_F(PositionsEditor, TheListShowsALoadedMirrorExactlyAndNeverOneThatIsNoNumber) {
    // A project token is kept as it stood, sign and leading zeros included; one that is no
    // number (an ampersand would be a hot-key mark in the list) refuses the whole file.
    auto project = [](const std::string& position1) {
        std::string text = "QuendarisTorvan_1\r\n";
        for (int entry = 0; entry < 510; ++entry)
            text += entry == 500 ? position1 + "\r\n" : "0 0 0 0\r\n";
        for (int macro = 0; macro < 10; ++macro) text += "1\r\n";
        return text;
    };
    workDir.write("new1.dat", project("12&3 7 0 0"));
    startAtTopLevel();
    chooseMenuItem("File", "Load data from last edited file");
    ASSERT_TRUE(console->waitForText("Incorrect file !"));
    EXPECT_TRUE(screen().contains("line 502: the X distance \"12&3\" is not a number"))
        << screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Incorrect file !"));
    openEditor();
    EXPECT_EQ(listed(1), "     0|     0") << screen().dump();
    leaveEditor();

    workDir.write("new1.dat", project("+0012 7 0 0"));
    chooseMenuItem("File", "Load data from last edited file");
    // A load that succeeds shows no message to wait for, so the screen is given time to come to
    // rest before the menu is used again.
    console->settle(std::chrono::milliseconds(300));
    openEditor();
    // A loaded token stands at the left of its column with the blanks after it, while a value
    // entered in the dialog is right-aligned.
    EXPECT_EQ(listed(1), "+0012 |7     ") << screen().dump();
}

struct Accepted {
    const char* name;
    const char* x;
    const char* y;
    const char* listed;  // the row afterwards
};

// Without this, googletest would print the struct as raw bytes, pointers included, which can
// differ from run to run.
void PrintTo(const Accepted& c, std::ostream* out) { *out << c.name; }

class AcceptedPosition : public PositionsEditor, public testing::WithParamInterface<Accepted> {};

TEST_P(AcceptedPosition, IsShownInItsRowWhenTheListComesBack) {
    startAtTopLevel();
    openEditor();
    editPosition(3);
    EXPECT_EQ(x(), "     0");
    typeInto('x', GetParam().x);
    typeInto('y', GetParam().y);
    console->press(Key::Enter);
    ASSERT_TRUE(listOpenOn(3));
    EXPECT_EQ(listed(3), GetParam().listed) << screen().dump();
    EXPECT_EQ(listed(2), "     0|     0");
    EXPECT_EQ(listed(4), "     0|     0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedPosition,
    testing::Values(Accepted{"Lowest", "0", "0", "     0|     0"},
                    Accepted{"Highest", "65535", "65535", " 65535| 65535"},
                    Accepted{"EmptyIsZeroRightAligned", "", "", "     0|     0"},
                    Accepted{"Mixed", "12", "4000", "    12|  4000"}),
    [](const testing::TestParamInfo<Accepted>& test) { return test.param.name; });

struct Refused {
    const char* name;
    const char* x;
    const char* y;
    const std::string* message;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class RefusedPosition : public PositionsEditor, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedPosition, IsReportedAndTheDialogComesBackWithWhatWasTyped) {
    startAtTopLevel();
    openEditor();
    editPosition(1);
    typeInto('x', GetParam().x);
    typeInto('y', GetParam().y);
    console->press(Key::Enter);
    ASSERT_TRUE(refusedWith(*GetParam().message));
    // dialogOpen needs a screen without an error, so the fields below are read from the dialog
    // itself and have to hold the refused text still, not the zeros from the table.
    ASSERT_TRUE(dialogOpen(1));
    EXPECT_EQ(x(), GetParam().x);
    EXPECT_EQ(y(), GetParam().y);
    console->press('c', Mod::Alt);
    ASSERT_TRUE(listOpenOn(1));
    EXPECT_EQ(listed(1), "     0|     0") << "nothing was written";
}

// The values lie one step outside 0-65535 at each end. In the last case both fields are out of
// range and the X message is expected, so X has to be checked first.
INSTANTIATE_TEST_SUITE_P(Table, RefusedPosition,
                         testing::Values(Refused{"XNegative", "-1", "0", &kXRefused},
                                         Refused{"XAbove", "65536", "0", &kXRefused},
                                         Refused{"YNegative", "0", "-1", &kYRefused},
                                         Refused{"YAbove", "0", "65536", &kYRefused},
                                         Refused{"BothOnlyX", "-1", "65536", &kXRefused}),
                         [](const testing::TestParamInfo<Refused>& test) {
                             return test.param.name;
                         });

TEST_F(PositionsEditor, CancelOrEscInThePositionDialogChangesNothingAndKeepsTheRow) {
    startAtTopLevel();
    openEditor();
    editPosition(4);
    typeInto('x', "5");
    console->press('c', Mod::Alt);
    ASSERT_TRUE(listOpenOn(4));
    EXPECT_EQ(listed(4), "     0|     0");
    editPosition(7, 4);
    typeInto('y', "6");
    console->press(Key::Escape);
    ASSERT_TRUE(listOpenOn(7));
    EXPECT_EQ(listed(7), "     0|     0");
    leaveEditor();
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0)) << "nothing to save";
}

// The list comes back with the cursor on the row just edited, not on the first one.
TEST_F(PositionsEditor, SpaceKeepsTheRowTheListReopensOnAndTheArrowsMoveOnFromIt) {
    startAtTopLevel();
    openEditor();
    editPosition(5);
    console->press(Key::Enter);
    ASSERT_TRUE(listOpenOn(5));
    console->press(' ');
    console->press(Key::Enter);
    ASSERT_TRUE(dialogOpen(5)) << "Space kept position 5";
    console->press(Key::Escape);
    ASSERT_TRUE(listOpenOn(5));
    console->press(Key::Down);
    ASSERT_TRUE(rowChosen(listRow(6), LIST_MARK_OFFSET));
    console->press(Key::Enter);
    EXPECT_TRUE(dialogOpen(6));
}

TEST_F(PositionsEditor, EveryRunStartsOnPosition1) {
    startAtTopLevel();
    openEditor();
    editPosition(6);
    console->press(Key::Escape);
    ASSERT_TRUE(listOpenOn(6));
    // The choice of row lasts as long as the list stays open: closing it by Alt+C and opening it
    // again in the same console starts at position 1.
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone(kHeading));
    openEditor();
    EXPECT_TRUE(listOpenOn(1));
}

TEST_F(PositionsEditor, ASavedProjectKeepsTheRightAlignedMirrors) {
    startAtTopLevel();
    openEditor();
    editPosition(10);
    typeInto('x', "");
    typeInto('y', "65535");
    console->press(Key::Enter);
    ASSERT_TRUE(listOpenOn(10));
    leaveEditor();
    const auto project = savedProjectLines("new1.dat");
    // Position 10 is entry 509. The empty X was stored as 0, and each coordinate fills six cells
    // from the right with one blank between the two; position 9, entry 508, keeps its zeros.
    EXPECT_EQ(projectEntry(project, 509), "     0  65535  0 0");
    EXPECT_EQ(projectEntry(project, 508), "     0      0  0 0");
}

TEST_F(PositionsEditor, APositionGoesOutAloneWithFlagsAndMacrosUntouched) {
    startAtTopLevel();
    const Bytes before = downloadedTable();
    openEditor();
    editPosition(2);
    typeInto('x', "300");
    typeInto('y', "65535");
    console->press(Key::Enter);
    ASSERT_TRUE(listOpenOn(2));
    EXPECT_EQ(listed(2), "   300| 65535");
    leaveEditor();
    const Bytes after = downloadedTable();
    ASSERT_EQ(after.size(), before.size());
    // Position 2 has index 1 in its area. 300 is 0x012C, high byte first, and 65535 is 0xFFFF; the
    // other four bytes stay as they were.
    EXPECT_EQ(imageEntry(after, POSITION_AREA, 1), (Bytes{0x01, 0x2C, 0xFF, 0xFF, 7, 0, 0, 0}));
    // Eight bytes for each entry put index 1 at byte 8 of the area. The four coordinate bytes from
    // there may differ and are passed over; the size check above keeps the index within both
    // tables.
    const std::size_t entryAt = 512 * POSITION_AREA + 8;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i >= entryAt && i < entryAt + 4) continue;
        ASSERT_EQ(after[i], before[i]) << "image byte " << i << " changed";
    }
    // Sending the table to the controller does not count as saving it.
    EXPECT_TRUE(quitAsksToSave());
}

}  // namespace
}  // namespace e2e
