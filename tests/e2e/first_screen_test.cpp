// What the operator sees at a first start in an empty directory, and the way out.
#include <string>
#include <vector>

#include "harness/console_test.h"
#include "harness/file_wait.h"

namespace e2e {
namespace {

// Rows count from zero, so on the default 25-row terminal the status line on row 24 is the last
// one, and row 23 stays plain desktop between it and the labels.
constexpr int MENU_BAR_ROW = 0;
constexpr int LABEL_ROW = 22;
constexpr int STATUS_ROW = 24;
const std::string kShade = "▓";

const std::vector<std::string> kMenuTitles = {"Help", "File", "Step motor control", "Config",
                                              "Quit"};
// The trailing blanks belong to the expected text: the item test reads as many cells as each
// string is long, so the padding after the words is checked too.
const std::vector<std::string> kFileItems = {"Load data from last edited file   ",
                                             "Load settings data from file    ",
                                             "Save settings data to file      "};
const std::vector<std::string> kStatusKeys = {"F1-Help",   "F2-Pos.0", "F3-Move", "F4-St.pos.",
                                              "F5-Macros", "F6-Stop",  "F10-Quit"};

// Each text must follow the one before it on the row.
testing::AssertionResult inOrderOnRow(const Screen& screen, int row,
                                      const std::vector<std::string>& texts) {
    // The first column where the next text may begin. "Help" found at column 3 moves it to 7, so a
    // title that stands further left no longer counts as found.
    int from = 0;
    for (const std::string& text : texts) {
        const std::optional<Pos> at = screen.findOnRow(row, text, from);
        if (!at)
            return testing::AssertionFailure() << "\"" << text << "\" missing on row " << row
                                               << " right of column " << from << "\n"
                                               << screen.dump();
        // The size is in bytes and equals the width in columns only for ASCII, so texts with box
        // or shade characters must not go into these lists.
        from = at->col + static_cast<int>(text.size());
    }
    return testing::AssertionSuccess();
}

// The frame of the drop-down menu under the menu bar, corners included.
std::optional<Rect> dropDownFrame(const Screen& screen) {
    // The first top-left corner on the row below the menu bar is taken as the menu's. With no
    // corner there, no menu is open and the result is empty.
    const std::optional<Pos> topLeft = screen.findOnRow(MENU_BAR_ROW + 1, "┌");
    if (!topLeft) return std::nullopt;
    const std::optional<Pos> topRight = screen.findOnRow(topLeft->row, "┐", topLeft->col);
    if (!topRight) return std::nullopt;
    // Follows the left edge down to its bottom corner. The right and bottom values are one past
    // the frame: corners on rows 1 and 5 give top 1 and bottom 6.
    for (int row = topLeft->row + 1; row < screen.rows(); ++row)
        if (screen.textAt(row, topLeft->col, 1) == "└")
            return Rect{topLeft->col, topLeft->row, topRight->col + 1, row + 1};
    return std::nullopt;
}

// Right and bottom are excluded, as in Rect itself: {1, 22, 16, 23} covers columns 1 to 15 of row
// 22 and nothing else.
bool inside(const Rect& rect, Pos pos) {
    return pos.col >= rect.left && pos.col < rect.right && pos.row >= rect.top &&
           pos.row < rect.bottom;
}

class FirstScreen : public ConsoleTest {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so each test may rely on a
    // drawn first screen with the File menu open.
    void SetUp() override {
        ASSERT_TRUE(
            startConsole().waitUntil("the status line and the open File menu", firstScreenDrawn));
    }

    const Screen& screen() const { return console->screen(); }
};

TEST_F(FirstScreen, ShowsTheMenuBarTheStatusLineAndBothLabels) {
    EXPECT_TRUE(inOrderOnRow(screen(), MENU_BAR_ROW, kMenuTitles));
    EXPECT_TRUE(inOrderOnRow(screen(), STATUS_ROW, kStatusKeys));
    EXPECT_EQ(screen().textAt(LABEL_ROW, 1, 15), "Stepper Console") << screen().dump();
    EXPECT_EQ(screen().textAt(LABEL_ROW, 74, 4), "COM1") << screen().dump();
}

TEST_F(FirstScreen, GreetsWithTheFileMenuDroppedDown) {
    const std::optional<Rect> frame = dropDownFrame(screen());
    ASSERT_TRUE(frame) << "no drop-down menu\n" << screen().dump();
    const std::optional<Pos> file = screen().findOnRow(MENU_BAR_ROW, "File");
    ASSERT_TRUE(file) << screen().dump();
    // The frame may begin at the title's column or up to two columns left of it: with the title at
    // column 8, columns 6 to 8 pass.
    EXPECT_GE(frame->left, file->col - 2) << "the menu is not under File\n" << screen().dump();
    EXPECT_LE(frame->left, file->col) << "the menu is not under File\n" << screen().dump();

    // Three items and two border rows make a height of 5. This has to be an ASSERT, as the loop
    // below takes one row inside the frame for every expected item.
    ASSERT_EQ(frame->bottom - frame->top, static_cast<int>(kFileItems.size()) + 2)
        << "the File menu has another number of items\n"
        << screen().dump();
    for (std::size_t i = 0; i < kFileItems.size(); ++i) {
        const int row = frame->top + 1 + static_cast<int>(i);
        // Skips the border and the one cell between it and the item's text.
        EXPECT_EQ(screen().textAt(row, frame->left + 2, static_cast<int>(kFileItems[i].size())),
                  kFileItems[i])
            << "item " << i << "\n"
            << screen().dump();
    }
}

TEST_F(FirstScreen, FillsTheDesktopWithTheShade) {
    const std::optional<Rect> menu = dropDownFrame(screen());
    ASSERT_TRUE(menu) << screen().dump();
    // These two rectangles cover exactly the cells the label test reads: 15 from column 1 and 4
    // from column 74.
    const Rect title{1, LABEL_ROW, 16, LABEL_ROW + 1};
    const Rect port{74, LABEL_ROW, 78, LABEL_ROW + 1};
    // Between them, the project, its motion mode and the controller's table.
    const std::string state = " new1.dat, Same time, not downloaded ";
    // The search begins at column 16, right after the title, so the state text cannot be found
    // inside it.
    const std::optional<Pos> at = screen().findOnRow(LABEL_ROW, state, 16);
    ASSERT_TRUE(at) << screen().dump();
    const Rect middle{at->col, LABEL_ROW, at->col + int(state.size()), LABEL_ROW + 1};
    // A cell of the row between the labels and the status line, whose colours stand for the
    // undisturbed desktop.
    const Cell plain = screen().cell({STATUS_ROW - 1, 0});

    for (int row = MENU_BAR_ROW + 1; row < STATUS_ROW; ++row)
        for (int col = 0; col < screen().cols(); ++col) {
            const Pos pos{row, col};
            if (inside(*menu, pos) || inside(title, pos) || inside(port, pos) ||
                inside(middle, pos))
                continue;
            const Cell cell = screen().cell(pos);
            // An ASSERT ends the test at the first wrong cell; otherwise a missing shade could
            // print the whole screen once for each of some 1800 cells.
            ASSERT_EQ(cell.text, kShade) << "at " << pos << "\n" << screen().dump();
            // The menu's shadow darkens the shade next to it; below it, one colour.
            if (row > menu->bottom) {
                // The bottom is already one past the frame, so the comparison leaves out the
                // shadow's row as well: with bottom 6, colours are checked from row 7 on.
                ASSERT_EQ(cell.foreground, plain.foreground) << "at " << pos;
                ASSERT_EQ(cell.background, plain.background) << "at " << pos;
            }
        }
}

TEST_F(FirstScreen, WritesTheConfigurationAndSendsNothingToTheController) {
    // The directory starts out empty, so the content can only come from the console. The lines are
    // parted by CR LF, with none after the last.
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\nnew1.dat\r\nnew2.dat"));
    EXPECT_EQ(com1.receiveWaiting(), "");
}

TEST_F(FirstScreen, LeftClickOnAMenuTitleOpensItsMenu) {
    ASSERT_TRUE(console->clickText("Config"));
    EXPECT_TRUE(console->waitForText("Macro programs settings"));
    // Only the File menu that was open at the start has this item, so its absence shows that the
    // old menu closed when the new one opened.
    EXPECT_FALSE(screen().contains("Save settings data to file")) << screen().dump();
}

struct IgnoredClick {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* place;
    const char* text;  // clicked on its first cell
    MouseButton button;
};

// GoogleTest finds this by its name and parameter types; without it, a failure would print the
// struct as raw bytes.
void PrintTo(const IgnoredClick& click, std::ostream* out) { *out << click.place; }

class OtherButtons : public FirstScreen, public testing::WithParamInterface<IgnoredClick> {};

TEST_P(OtherButtons, DoNothing) {
    const std::optional<Pos> at = screen().find(GetParam().text);
    ASSERT_TRUE(at) << screen().dump();
    // Copies taken before the click, to be compared with the screen after it.
    const std::string before = screen().text();
    const std::string beforeDump = screen().dump();
    const Cell clickedBefore = screen().cell(*at);

    ASSERT_TRUE(console->click(*at, GetParam().button));
    // No change is expected, so there is none to wait for; settling gives an unwanted reaction
    // time to appear before the comparison.
    console->settle();

    EXPECT_TRUE(screen().text() == before) << "before:\n"
                                           << beforeDump << "after:\n"
                                           << screen().dump();
    // A highlight that moves changes colours and no letters, so comparing the text alone would
    // miss it.
    EXPECT_EQ(screen().cell(*at).background, clickedBefore.background) << "the highlight moved";
    EXPECT_EQ(com1.receiveWaiting(), "");
}

// The last argument names the cases after their place, as in
// FirstScreen/OtherButtons.DoNothing/RightOnAMenuItem, where GoogleTest would otherwise number
// them.
INSTANTIATE_TEST_SUITE_P(
    FirstScreen, OtherButtons,
    testing::Values(IgnoredClick{"RightOnAMenuItem", "Save settings", MouseButton::Right},
                    IgnoredClick{"MiddleOnAMenuItem", "Save settings", MouseButton::Middle},
                    IgnoredClick{"RightOnAMenuTitle", "Config", MouseButton::Right},
                    IgnoredClick{"RightOnTheDesktop", "▓", MouseButton::Right}),
    [](const testing::TestParamInfo<IgnoredClick>& test) { return test.param.place; });

TEST_F(FirstScreen, F10WithoutEditsQuitsAndRestoresTheTerminal) {
    console->press(Key::F10);
    // The terminal's modes are checked only after the exit, since the program may still be
    // restoring them until then.
    ASSERT_TRUE(console->exitsWith(0));
    EXPECT_FALSE(screen().alternateScreen()) << screen().dump();
    EXPECT_EQ(screen().mouseMode(), MouseMode::None);
    EXPECT_TRUE(screen().cursorVisible());
    EXPECT_EQ(com1.receiveWaiting(), "");
}

}  // namespace
}  // namespace e2e
