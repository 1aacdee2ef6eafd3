// The application shell: the function keys inside dialogs, other screen sizes and the
// three palettes.
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Drives a running console through its terminal and judges it by two things: the screen it draws
// and the bytes the controller receives. The dialog tests send keys that must do nothing, so they
// pause and then compare, since there is no new text to wait for. The size tests start the console
// at other dimensions and check positions or the refusal. The palette tests share one body, run
// once for each start environment.
TEST_F(ControllerConsoleTest, TheDispatcherKeysAreIgnoredWhileAModalDialogIsOpen) {
    startAtTopLevel();
    chooseMenuItem("Config", "Motor control setup");
    ASSERT_TRUE(console->waitForText("Step speed:"));
    const std::string before = screen().text();
    for (Key key : {Key::F2, Key::F3, Key::F4, Key::F5, Key::F10}) console->press(key);
    console->settle(std::chrono::milliseconds(500));
    EXPECT_EQ(screen().text(), before) << screen().dump();
    EXPECT_EQ(received(), Bytes{});
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Step speed:"));
    console->press(Key::F10);  // at the top level it quits again
    EXPECT_TRUE(console->exitsWith(0));
}

TEST_F(ControllerConsoleTest, AltKeysDoNotOpenTheMenuBehindAModalDialog) {
    startAtTopLevel();
    console->press(Key::F5);
    ASSERT_TRUE(console->waitForText("Macro:"));
    console->press('f', Mod::Alt);
    console->press('q', Mod::Alt);
    console->settle(std::chrono::milliseconds(500));
    // A drop-down's top left corner would land on row 1, just under the menu bar, so a corner
    // there means that Alt-F got past the dialog.
    EXPECT_FALSE(screen().rowContains(1, "┌")) << "a drop-down menu opened\n" << screen().dump();
    EXPECT_TRUE(screen().contains("Macro:"));
}

TEST_F(ControllerConsoleTest, AFunctionKeyGivenFromAnOpenMenuClosesItAndActs) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    // No Escape is sent before F2, so the File menu that opens with the first screen is still down
    // when the key arrives.
    console->press(Key::F2);
    EXPECT_TRUE(receivedExactly({0x05}));
    EXPECT_FALSE(screen().contains("Save settings data to file")) << screen().dump();
}

TEST_F(ControllerConsoleTest, OnALargerScreenTheLabelsStandThreeRowsAboveTheBottomAtBothEnds) {
    startConsole({}, {}, 30, 100);
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_EQ(screen().textAt(27, 1, 15), "Stepper Console") << screen().dump();
    // Row 27 is 30 - 3. The port name fills columns 94 to 97, which leaves two free at the right
    // edge of 100.
    EXPECT_EQ(screen().textAt(27, 94, 4), "COM1") << screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->press(Key::F5);
    ASSERT_TRUE(console->waitForText("Select"));
    const auto title = screen().find("Select");
    ASSERT_TRUE(title);
    // Centred: the 26 columns of the dialog leave as much desktop on either side.
    const auto frame = screen().findOnRow(title->row + 1, "┌");
    ASSERT_TRUE(frame) << screen().dump();
    // (100 - 26) / 2 is 37, and 37 + 26 = 63 leaves another 37 columns on the right.
    EXPECT_EQ(frame->col, (100 - 26) / 2) << screen().dump();
}

TEST_F(ControllerConsoleTest, ATooSmallScreenIsRefusedWithThePlainSizeNeeded) {
    // The width is just enough and the height one row short, so the rows alone must cause the
    // refusal.
    startConsole({}, {}, 24, 80);
    ASSERT_TRUE(console->waitForText("at least 80 x 25"));
    EXPECT_TRUE(console->exitsWith(2));
}

struct PaletteCase {
    const char* name;
    Environment environment;
    const char* shade;  // the desktop's colours
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const PaletteCase& palette, std::ostream* out) { *out << palette.name; }

class Palettes : public ControllerConsoleTest, public testing::WithParamInterface<PaletteCase> {};

TEST_P(Palettes, FillTheDesktopWithTheShade) {
    startConsole(GetParam().environment);
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    std::string shade;
    // The shade takes several bytes in UTF-8, so the row is built by appending strings, not by
    // repeating a char.
    for (int col = 0; col < 80; ++col) shade += "▓";
    // Rows 1 to 21 lie between the menu bar and the labels on row 22. The menu must be gone first,
    // as it covers some of them.
    for (int row = 1; row < 22; ++row)
        EXPECT_EQ(screen().row(row), shade) << "row " << row << "\n" << screen().dump();
    // The row text carries no colours, so one desktop cell is sampled for them.
    const Cell cell = screen().cell({10, 10});
    EXPECT_EQ(cell.foreground.describe() + " on " + cell.background.describe(), GetParam().shade);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, Palettes,
    testing::Values(PaletteCase{"Colour", {}, "palette 4 on palette 7"},  // blue on light grey
                    PaletteCase{"BlackAndWhite", {{"NO_COLOR", "1"}}, "palette 0 on palette 7"},
                    PaletteCase{
                        "HighContrast", {{"TORVAN_HIGH_CONTRAST", "1"}}, "palette 4 on palette 0"},
                    PaletteCase{"Monochrome", {{"TERM", "xterm-mono"}}, "default on default"}),
    [](const testing::TestParamInfo<PaletteCase>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
