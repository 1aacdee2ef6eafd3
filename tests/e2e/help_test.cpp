// The help window on F1 from every state of the console, its references and scrolling,
// the missing help file, and the About box.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "harness/console_test.h"

namespace e2e {
namespace {

// The window: Turbo Vision's 50 x 18 cells centred on the 80 x 25 screen, its title a row above.
constexpr int TITLE_ROW = 3;
// Rows 4 to 21 are the 18 rows of the window, columns 15 to 64 its 50 columns, both borders
// included.
constexpr int FRAME_TOP = 4;
constexpr int FRAME_BOTTOM = 21;
constexpr int LEFT = 15;
constexpr int RIGHT = 64;
// One blank column lies between the border and the text on either side: the text takes columns 17
// to 62, and rows 5 to 20.
constexpr int TEXT_LEFT = LEFT + 2;
constexpr int TEXT_ROWS = 16;
constexpr int TEXT_WIDTH = 46;
// The row on which the main screen shows its "Stepper Console" label, which the About box is
// compared with.
constexpr int TITLE_LABEL_ROW = 22;

// A reference is written {shown words:Topic}, and only the shown words appear in the window.
// Contents has two references, so that choosing between them can be tested; Ports has one, and
// Files has none.
const char* const kFixture =
    ".topic Contents=0\n"
    " Fixture contents\n"
    "\n"
    "Go to {the ports:Ports} or to {the files:Files}.\n"
    ".topic Ports\n"
    " Ports topic\n"
    "Back to {the contents:Contents}.\n"
    ".topic Files\n"
    " Files topic\n";

// Colours as the terminal shows them: FINAL CUT's sixteen colours in the ANSI order.
const Color kBlack = Color::indexed(0);
const Color kBlue = Color::indexed(4);
const Color kCyan = Color::indexed(6);
const Color kWhite = Color::indexed(15);
const Color kYellow = Color::indexed(11);
const Color kLightGray = Color::indexed(7);

std::string textRow(const Screen& screen, int line) {
    return screen.textAt(FRAME_TOP + 1 + line, TEXT_LEFT, TEXT_WIDTH);
}

// Cuts as well as pads, which the tests of overlong messages use. The width counts bytes, so text
// with characters beyond ASCII needs a larger width to fill the same columns.
std::string padded(std::string text, std::size_t width = TEXT_WIDTH) {
    text.resize(width, ' ');
    return text;
}

// Looks for the close icon and two opposite corners at their first places. A window that has been
// moved or resized therefore does not count as shown, and closeHelp would succeed on it without
// its having closed.
bool helpWindowShown(const Screen& screen) {
    return screen.textAt(TITLE_ROW, LEFT + 1, 3) == "[■]" &&
           screen.textAt(FRAME_TOP, LEFT, 1) == "┌" && screen.textAt(FRAME_BOTTOM, RIGHT, 1) == "┘";
}

class HelpTest : public ConsoleTest {
protected:
    // Waits for the first screen, so that keys pressed next meet a console that is ready. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value. A test that needs
    // torvan.hlp writes it beforehand.
    TerminalSession& start(Environment environment = {}) {
        TerminalSession& session = startConsole(std::move(environment));
        EXPECT_TRUE(session.waitUntil("the status line and the open File menu", firstScreenDrawn));
        return session;
    }
    const Screen& screen() const { return console->screen(); }

    // Waits only for the frame and the icon; the text is for the caller to check.
    testing::AssertionResult openHelp() {
        console->press(Key::F1);
        return console->waitUntil("the help window", helpWindowShown);
    }
    testing::AssertionResult closeHelp() {
        console->press(Key::Escape);
        return console->waitUntil("the help window closed",
                                  [](const Screen& s) { return !helpWindowShown(s); });
    }
    // The File menu greets the operator; Esc closes it.
    testing::AssertionResult toTopLevel() {
        console->press(Key::Escape);
        return console->waitForTextGone("Load data from last edited file");
    }
};

// ---- the same window everywhere ----------------------------------------------------------

testing::AssertionResult showsTheContents(const Screen& screen) {
    // The title row is as wide as the window: 1 + 3 + 19 + 4 + 23 = 50 columns, the icon taking
    // three of them.
    const std::string title = screen.textAt(TITLE_ROW, LEFT, RIGHT - LEFT + 1);
    const std::string expectedTitle = " [■]" + std::string(19, ' ') + "Help" + std::string(23, ' ');
    if (title != expectedTitle)
        return testing::AssertionFailure() << "title row \"" << title << "\"\n" << screen.dump();
    // The first element names std::tuple so that the type of the list can be deduced; the others
    // follow it.
    for (const auto& [row, col, glyph] : {std::tuple{FRAME_TOP, LEFT, "┌"},
                                          {FRAME_TOP, RIGHT, "┐"},
                                          {FRAME_BOTTOM, LEFT, "└"},
                                          {FRAME_BOTTOM, RIGHT, "┘"}})
        if (screen.textAt(row, col, 1) != glyph)
            return testing::AssertionFailure()
                   << "no " << glyph << " at row " << row << " col " << col << "\n"
                   << screen.dump();
    // The fourth line is past the end of the topic, so it also shows that the next topic does not
    // run on into this one.
    const std::vector<std::string> expected = {padded(" Fixture contents"), padded(""),
                                               padded("Go to the ports or to the files."),
                                               padded("")};
    for (int line = 0; line < int(expected.size()); ++line)
        if (textRow(screen, line) != expected[std::size_t(line)])
            return testing::AssertionFailure()
                   << "text line " << line << " is \"" << textRow(screen, line) << "\"\n"
                   << screen.dump();
    return testing::AssertionSuccess();
}

// One state of the console from which help is opened. The function returns its result instead of
// asserting, so that the test can stop when the state is not reached.
struct Place {
    const char* name;
    // Takes the console from its first screen to where F1 is pressed.
    std::function<testing::AssertionResult(TerminalSession&)> reach;
    const char* underneath;  // shows that it is still there after the help window
};

// GoogleTest finds this by the argument's type and prints the name in messages, where it would
// otherwise print the bytes of the struct.
void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class EveryPlace : public HelpTest, public testing::WithParamInterface<Place> {};

// Runs once for each Place: reach the state, open help, compare the window, close it and look for
// what was underneath.
TEST_P(EveryPlace, F1OpensTheSameWindowOnTheContents) {
    workDir.write("torvan.hlp", kFixture);
    TerminalSession& session = start();
    ASSERT_TRUE(GetParam().reach(session));
    ASSERT_TRUE(openHelp());
    EXPECT_TRUE(showsTheContents(screen()));

    ASSERT_TRUE(closeHelp());
    EXPECT_TRUE(session.waitForText(GetParam().underneath))
        << "what ran under the help window is gone";
    // Neither the way to this place nor help itself may send anything to the controller on the
    // serial line.
    EXPECT_EQ(com1.receiveWaiting(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Help, EveryPlace,
    testing::Values(
        // The drop-down closes under the window, as under every window of FINAL CUT.
        Place{"InTheFileMenu", [](TerminalSession&) { return testing::AssertionSuccess(); },
              "Stepper Console"},
        Place{"AtTheTopLevel",
              [](TerminalSession& s) {
                  s.press(Key::Escape);
                  return s.waitForTextGone("Load data from last edited file");
              },
              "Stepper Console"},
        Place{"InsideTheSetupDialog",
              [](TerminalSession& s) {
                  // Each step that fails returns its own message at once, so the report names the
                  // click or the wait that went wrong.
                  if (auto clicked = s.clickText("Config"); !clicked) return clicked;
                  if (auto shown = s.waitForText("Motor control setup"); !shown) return shown;
                  if (auto clicked = s.clickText("Motor control setup"); !clicked) return clicked;
                  return s.waitForText("Step speed:");
              },
              "Step speed:"},
        Place{"InsideTheMoveConsole",
              [](TerminalSession& s) {
                  s.press(Key::F3);
                  return s.waitForText("Step multiplier:");
              },
              "Step multiplier:"}),
    [](const testing::TestParamInfo<Place>& test) { return test.param.name; });

// A key that should do nothing has no effect to wait for, so the test settles and then compares
// the whole screen with the one before.
TEST_F(HelpTest, F1InsideTheHelpWindowDoesNothing) {
    workDir.write("torvan.hlp", kFixture);
    start();
    ASSERT_TRUE(openHelp());
    const std::string open = screen().text();
    console->press(Key::F1);
    console->settle();
    EXPECT_EQ(screen().text(), open) << screen().dump();

    // One Esc closes it: no second window was stacked on the first.
    ASSERT_TRUE(closeHelp());
    console->settle();
    EXPECT_FALSE(helpWindowShown(screen())) << screen().dump();

    ASSERT_TRUE(openHelp()) << "help opens again once it is closed";
}

// The second round shows that the first message leaves nothing behind that would keep the next F1
// from trying again.
TEST_F(HelpTest, WithoutTheFileEachF1TellsSo) {
    start();
    for (int time = 1; time <= 2; ++time) {
        console->press(Key::F1);
        ASSERT_TRUE(console->waitForText("Can't open torvan.hlp !")) << "press " << time;
        EXPECT_FALSE(helpWindowShown(screen())) << screen().dump();
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone("Can't open torvan.hlp !")) << "press " << time;
    }
}

// The file is kept between F1s only while it stays the same.
TEST_F(HelpTest, F1AfterTheFileChangedShowsTheNewText) {
    workDir.write("torvan.hlp", kFixture);
    start();
    ASSERT_TRUE(openHelp());
    ASSERT_TRUE(showsTheContents(screen()));
    ASSERT_TRUE(closeHelp());
    workDir.write("torvan.hlp", ".topic Contents=0\n Edited contents\n");
    ASSERT_TRUE(openHelp());
    EXPECT_TRUE(console->waitUntil("the edited text", [](const Screen& s) {
        return textRow(s, 0) == padded(" Edited contents") && textRow(s, 2) == padded("");
    }));
}

// Help has been opened once before the file goes, so a copy kept in memory must not be shown in
// its place. Putting the file back must make help work again without a restart.
TEST_F(HelpTest, F1AfterTheFileWasRemovedTellsSo) {
    workDir.write("torvan.hlp", kFixture);
    start();
    ASSERT_TRUE(openHelp());
    ASSERT_TRUE(closeHelp());
    ASSERT_EQ(std::remove(workDir.pathOf("torvan.hlp").c_str()), 0);
    console->press(Key::F1);
    ASSERT_TRUE(console->waitForText("Can't open torvan.hlp !"));
    EXPECT_FALSE(helpWindowShown(screen())) << screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Can't open torvan.hlp !"));
    workDir.write("torvan.hlp", kFixture);
    ASSERT_TRUE(openHelp()) << "the file put back";
    EXPECT_TRUE(showsTheContents(screen()));
}

TEST_F(HelpTest, FileOfNeitherFormOpensTheWindowWithNoHelp) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the E
    // would become part of it. The length is given because the string holds zero bytes and would
    // otherwise end at the first one, after 7 bytes.
    workDir.write("torvan.hlp", std::string("\x7F"
                                            "ELF\x02\x01\x01\0\0\0\xE8\xE8",
                                            12));
    start();
    ASSERT_TRUE(openHelp());
    EXPECT_EQ(textRow(screen(), 0), padded(""));
    EXPECT_EQ(textRow(screen(), 1), padded(" No help available in this context."));
}

TEST_F(HelpTest, FileOverTheSizeLimitSaysSoAndNamesTheLimit) {
    workDir.write("torvan.hlp", kFixture);
    // One byte over the limit: 16 << 20 is 16777216, and the file gets 16777217. It still starts
    // with valid help text, so only its size can be the reason for the refusal.
    std::filesystem::resize_file(workDir.pathOf("torvan.hlp"), (16u << 20) + 1);  // sparse
    start();
    ASSERT_TRUE(openHelp());
    // The reason is shown as text inside the usual window, not in a message box as for a missing
    // file, so openHelp succeeds here.
    EXPECT_EQ(textRow(screen(), 1), padded(" The help file is too big to show:"))
        << screen().dump();
    EXPECT_EQ(textRow(screen(), 2), padded(" torvan.hlp"));
    EXPECT_EQ(textRow(screen(), 3), padded(" is larger than the 16 MB a help file may be."));
}

TEST_F(HelpTest, DamagedCompiledFileSaysWhatIsWrong) {
    // The header's index position lies far beyond the end of the file.
    workDir.write("torvan.hlp", std::string("FBHF\0\0\0\0\xFF\xFF\0\0", 12));
    start();
    ASSERT_TRUE(openHelp());
    // The message is wider than the window and is not wrapped. The expected string has 47
    // characters, and padded cuts it to the 46 columns that can be seen.
    EXPECT_EQ(textRow(screen(), 1), padded(" The help file is damaged: the index position l"))
        << screen().dump();
}

TEST_F(HelpTest, TextFileAsDosEditorsWriteIt) {
    // Blanks after the dot, code-page pictures, and the Ctrl-Z that ends the file.
    workDir.write("torvan.hlp", ". topic Contents=0\r\n \x01 \x03 \x18 \x1A \x7F\r\n\x1A\r\n");
    start();
    ASSERT_TRUE(openHelp());
    // Five of the characters take three bytes but one column each, so the 46 columns are 46 + 5 *
    // 2 = 56 bytes.
    EXPECT_EQ(textRow(screen(), 0), padded(" \u263A \u2665 \u2191 \u2192 \u2302", TEXT_WIDTH + 10))
        << screen().dump();
    EXPECT_EQ(textRow(screen(), 1), padded("")) << "nothing of the Ctrl-Z line is shown";
}

TEST_F(HelpTest, TheShippedHelpOpensOnItsContents) {
    // The root of the source tree is what stands before "tests/e2e/" in the path of this source.
    // The last occurrence is taken, in case the tree itself lies under a directory of that name.
    const std::string source = __FILE__;
    std::ifstream shipped(source.substr(0, source.rfind("tests/e2e/")) + "docs/torvan.hlp",
                          std::ios::binary);
    ASSERT_TRUE(shipped);
    workDir.write("torvan.hlp", std::string(std::istreambuf_iterator<char>(shipped), {}));
    start();
    ASSERT_TRUE(openHelp());
    EXPECT_TRUE(console->waitForText("Stepper Console help"));
}

// ---- references --------------------------------------------------------------------------

class References : public HelpTest {
protected:
    // The File menu is closed before the screen is kept: its drop-down would close under the help
    // window, and the screen afterwards could not equal before_.
    void SetUp() override {
        workDir.write("torvan.hlp", kFixture);
        start();
        ASSERT_TRUE(toTopLevel());
        before_ = screen().text();
        ASSERT_TRUE(openHelp());
    }
    // Gives the first cell of the text, which stands for the colours of the whole. A missing text
    // fails the test and yields a default cell, so the remaining checks still run.
    Cell cellOf(const std::string& text) {
        const std::optional<Pos> at = screen().find(text);
        EXPECT_TRUE(at) << text << "\n" << screen().dump();
        return at ? screen().cell(*at) : Cell{};
    }

    std::string before_;  // the screen under the window
};

// A reference is yellow whether chosen or not; only the background tells, blue for the chosen one
// and cyan for the others. The later tests rely on that.
TEST_F(References, FirstIsChosenWhenATopicOpens) {
    const Cell chosen = cellOf("the ports");
    EXPECT_EQ(chosen.foreground, kYellow);
    EXPECT_EQ(chosen.background, kBlue);
    const Cell other = cellOf("the files");
    EXPECT_EQ(other.foreground, kYellow);
    EXPECT_EQ(other.background, kCyan);
    const Cell text = cellOf("Go to");
    EXPECT_EQ(text.foreground, kBlack);
    EXPECT_EQ(text.background, kCyan);
}

TEST_F(References, EnterFollowsTheChosenOne) {
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Ports topic"));
    EXPECT_EQ(textRow(screen(), 0), padded(" Ports topic"));
    // Both topics are short, so a window that was not cleared between them would still show the
    // old heading or references.
    EXPECT_FALSE(screen().contains("Fixture contents"));
    EXPECT_EQ(cellOf("the contents").background, kBlue)
        << "the new topic's first reference is chosen";
}

TEST_F(References, TabChoosesTheNextAndEnterFollowsIt) {
    console->press(Key::Tab);
    // Tab changes colours but no text, so the wait has to look at a cell's background.
    ASSERT_TRUE(console->waitUntil("the second reference chosen", [](const Screen& s) {
        const auto at = s.find("the files");
        return at && s.cell(*at).background == kBlue;
    }));
    EXPECT_EQ(cellOf("the ports").background, kCyan);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Files topic"));
}

// Going back from the first of two references must land on the last. The two keys need no wait
// between them, as the console reads them in order, and the topic that opens shows which reference
// was chosen.
TEST_F(References, ShiftTabRunsRoundToTheLast) {
    console->press(Key::Tab, Mod::Shift);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Files topic"));
}

TEST_F(References, ClickFollowsAReference) {
    ASSERT_TRUE(console->clickText("the files"));
    ASSERT_TRUE(console->waitForText("Files topic"));
    // This click lands on the heading, which is no reference, and must leave the topic open.
    // Settling gives a wrong jump the time to appear before the check.
    ASSERT_TRUE(console->clickText("Files topic")) << "a click beside a reference";
    console->settle();
    EXPECT_TRUE(screen().contains("Files topic"));
}

// The choice is moved first, so the window has been redrawn at least once before the screen under
// it must come back unchanged.
TEST_F(References, EscClosesTheWindowAndRestoresTheScreen) {
    console->press(Key::Tab);
    ASSERT_TRUE(closeHelp());
    console->settle();
    EXPECT_EQ(screen().text(), before_) << screen().dump();
}

TEST_F(References, CloseIconClosesTheWindowWhenLetGo) {
    // Column 17 is the middle of the icon, whose brackets are in columns 16 and 18.
    ASSERT_TRUE(console->mousePress({TITLE_ROW, LEFT + 2}, MouseButton::Left));
    // Without settling here, the check that follows would read the screen before the console had a
    // chance to react to the press.
    console->settle();
    EXPECT_TRUE(helpWindowShown(screen())) << "closed before the button was let go";
    ASSERT_TRUE(console->mouseRelease({TITLE_ROW, LEFT + 2}, MouseButton::Left));
    EXPECT_TRUE(console->waitUntil("the help window closed",
                                   [](const Screen& s) { return !helpWindowShown(s); }));
    console->settle();
    EXPECT_EQ(screen().text(), before_) << screen().dump();
}

// ---- scrolling, resizing and colours -----------------------------------------------------

std::string numberedLines(int count) {
    std::string text = ".topic Contents=0\n";
    for (int i = 1; i <= count; ++i) text += " line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(HelpTest, ScrollingKeysMoveThroughALongTopic) {
    workDir.write("torvan.hlp", numberedLines(40));
    start();
    ASSERT_TRUE(openHelp());
    struct Step {
        Key key;
        const char* topLine;
    };
    for (const Step step :
         {Step{Key::Down, " line 2"}, Step{Key::PageDown, " line 18"}, Step{Key::Up, " line 17"},
          Step{Key::End, " line 25"}, Step{Key::PageDown, " line 25"}, Step{Key::PageUp, " line 9"},
          Step{Key::Home, " line 1"}, Step{Key::Up, " line 1"}}) {
        console->press(step.key);
        EXPECT_TRUE(console->waitUntil(
            std::string("top line ") + step.topLine,
            [&](const Screen& s) { return textRow(s, 0) == padded(step.topLine); }));
    }
    console->press(Key::End);
    ASSERT_TRUE(console->waitUntil("the last line at the bottom", [](const Screen& s) {
        return textRow(s, TEXT_ROWS - 1) == padded(" line 40");
    }));
}

TEST_F(HelpTest, WiderLinesScrollSideways) {
    workDir.write("torvan.hlp", ".topic Contents=0\n " + std::string(50, 'a') + "bcdef\n");
    start();
    ASSERT_TRUE(openHelp());
    // The line is 1 + 50 + 5 = 56 columns wide, 10 more than the window shows. Ten steps to the
    // right push out the blank and nine of the letters, leaving 41 of them and the end, 46 in all.
    for (int i = 0; i < 10; ++i) console->press(Key::Right);
    EXPECT_TRUE(console->waitUntil("the line's end in view", [](const Screen& s) {
        return textRow(s, 0) == std::string(41, 'a') + "bcdef";
    }));
}

TEST_F(HelpTest, ResizingTheWindowWrapsTheTextAgain) {
    workDir.write("torvan.hlp",
                  ".topic Contents=0\none two three four five six seven eight nine ten eleven\n");
    start();
    ASSERT_TRUE(openHelp());
    // At 46 columns the first line ends after "nine": it is 44 long, and " ten" would make it 48.
    ASSERT_EQ(textRow(screen(), 0), padded("one two three four five six seven eight nine"));
    // Drag the lower right corner 20 columns to the left: the text area is 26 wide.
    ASSERT_TRUE(console->mousePress({FRAME_BOTTOM, RIGHT}, MouseButton::Left));
    // Lets the console take hold of the corner before the release arrives at another place.
    console->settle();
    ASSERT_TRUE(console->mouseRelease({FRAME_BOTTOM, RIGHT - 20}, MouseButton::Left));
    // At 26 columns "one two three four five" takes 23, and " six" would make it 27. The rows are
    // read directly because textRow is made for the full width, and helpWindowShown no longer fits
    // this window.
    EXPECT_TRUE(console->waitUntil("the text wrapped at 26", [](const Screen& s) {
        return s.textAt(FRAME_TOP + 1, TEXT_LEFT, 26) == padded("one two three four five", 26) &&
               s.textAt(FRAME_TOP + 2, TEXT_LEFT, 26) == padded("six seven eight nine ten", 26) &&
               s.textAt(FRAME_TOP + 3, TEXT_LEFT, 26) == padded("eleven", 26);
    }));
}

// Expects white on cyan for the frame, light green for the close icon, and cyan on blue for the
// bars, which lie on the right and the bottom border.
TEST_F(HelpTest, FrameAndScrollBarsHaveTheHelpColours) {
    workDir.write("torvan.hlp", kFixture);
    start();
    ASSERT_TRUE(openHelp());
    const Cell frame = screen().cell({FRAME_TOP, LEFT});
    EXPECT_EQ(frame.foreground, kWhite);
    EXPECT_EQ(frame.background, kCyan);
    const Cell icon = screen().cell({TITLE_ROW, LEFT + 2});
    EXPECT_EQ(icon.foreground, Color::indexed(10)) << "light green";
    EXPECT_EQ(icon.background, kCyan);
    // Two cells of the vertical bar, at its upper end and further down, and one of the horizontal
    // bar near its left end.
    for (const Pos bar :
         {Pos{FRAME_TOP + 1, RIGHT}, Pos{FRAME_TOP + 5, RIGHT}, Pos{FRAME_BOTTOM, LEFT + 2}}) {
        EXPECT_EQ(screen().cell(bar).foreground, kCyan) << bar;
        EXPECT_EQ(screen().cell(bar).background, kBlue) << bar;
    }
}

// The colours expected under one environment. The entries below fill it by position: the three
// foregrounds first, then the three backgrounds in the same order, so a new field in between would
// shift them.
struct HelpPalette {
    const char* name;
    Environment environment;
    Color text, reference, chosen;  // each on the next
    Color textBackground, referenceBackground, chosenBackground;
};

void PrintTo(const HelpPalette& palette, std::ostream* out) { *out << palette.name; }

class HelpPalettes : public HelpTest, public testing::WithParamInterface<HelpPalette> {};

// The environment is set before the console starts, and the first cell of each kind of text is
// then compared with both of its colours.
TEST_P(HelpPalettes, DrawTextAndReferencesInThePalettesEntries) {
    workDir.write("torvan.hlp", kFixture);
    start(GetParam().environment);
    ASSERT_TRUE(openHelp());
    const std::optional<Pos> chosen = screen().find("the ports");
    const std::optional<Pos> other = screen().find("the files");
    const std::optional<Pos> text = screen().find("Go to");
    // All three positions are used below without another test, so the test has to stop here if one
    // is missing.
    ASSERT_TRUE(chosen && other && text) << screen().dump();
    const HelpPalette& palette = GetParam();
    EXPECT_EQ(screen().cell(*text).foreground, palette.text);
    EXPECT_EQ(screen().cell(*text).background, palette.textBackground);
    EXPECT_EQ(screen().cell(*other).foreground, palette.reference);
    EXPECT_EQ(screen().cell(*other).background, palette.referenceBackground);
    EXPECT_EQ(screen().cell(*chosen).foreground, palette.chosen);
    EXPECT_EQ(screen().cell(*chosen).background, palette.chosenBackground);
}

// Read in pairs, the first entry expects light grey on black for text, white on black for a
// reference and black on light grey for the chosen one. The second expects black on white, blue on
// white and white on black.
INSTANTIATE_TEST_SUITE_P(
    Help, HelpPalettes,
    testing::Values(HelpPalette{"NoColorGivesTheBlackAndWhiteEntries",
                                {{"NO_COLOR", "1"}},
                                kLightGray,
                                kWhite,
                                kBlack,
                                kBlack,
                                kBlack,
                                kLightGray},
                    HelpPalette{"HighContrastGivesBlackOnWhiteAndBlueReferences",
                                {{"TORVAN_HIGH_CONTRAST", "1"}},
                                kBlack,
                                kBlue,
                                kWhite,
                                kWhite,
                                kWhite,
                                kBlack}),
    [](const testing::TestParamInfo<HelpPalette>& test) { return test.param.name; });

// Goes through a followed reference, a closed help window and a closed About box before quitting,
// so that what they leave behind is part of the run that must end with code 0. On another code,
// exitsWith prints the last output too.
TEST_F(HelpTest, ConsoleQuitsCleanlyAfterHelpAndAbout) {
    workDir.write("torvan.hlp", kFixture);
    start();
    ASSERT_TRUE(openHelp());
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Ports topic"));
    ASSERT_TRUE(closeHelp());
    ASSERT_TRUE(console->clickText("Help"));
    ASSERT_TRUE(console->waitForText("About..."));
    ASSERT_TRUE(console->clickText("About..."));
    // TORVAN_VERSION is a string literal that the compiler joins to the one before it, so the test
    // follows the version it is built with.
    ASSERT_TRUE(console->waitForText("Version " TORVAN_VERSION));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Version " TORVAN_VERSION));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0)) << "the sanitizers found nothing";
}

// ---- About -------------------------------------------------------------------------------

class AboutBox : public HelpTest {
protected:
    // The box: Turbo Vision's 39 x 18 cells centred on the desktop, its title a row above.
    static constexpr int TOP = 4;
    // Columns 20 to 58 are the 39 of the box. Half of the 41 left over is 20.5, so the odd column
    // is on the right.
    static constexpr int BOX_LEFT = 20;
    static constexpr int BOX_RIGHT = 58;

    // No torvan.hlp is written, so these tests also show that the About box opens without it.
    void SetUp() override { start(); }

    // Works from the first screen with the File menu open as well as from the console after a box
    // was closed. It waits for the menu entry before clicking, because clickText looks only once.
    testing::AssertionResult openAbout() {
        if (auto clicked = console->clickText("Help"); !clicked) return clicked;
        if (auto shown = console->waitForText("About..."); !shown) return shown;
        if (auto clicked = console->clickText("About..."); !clicked) return clicked;
        return console->waitForText("Version " TORVAN_VERSION);
    }
};

TEST_F(AboutBox, OpensCentredWithTheTitleFirst) {
    ASSERT_TRUE(openAbout());
    EXPECT_EQ(screen().textAt(TOP, BOX_LEFT, 1), "┌") << screen().dump();
    EXPECT_EQ(screen().textAt(TOP, BOX_RIGHT, 1), "┐") << screen().dump();
    // The title row is 17 + 5 + 17 = 39 columns, the full width of the box.
    EXPECT_EQ(screen().textAt(TOP - 1, BOX_LEFT, 39),
              std::string(17, ' ') + "About" + std::string(17, ' '));
    const std::string label = screen().textAt(TITLE_LABEL_ROW, 1, 15);
    EXPECT_EQ(label, "Stepper Console");
    // The heading in the box must be the same as the label of the main screen, which is read from
    // its place on row 22 first; in the box it starts at row 6, column 31.
    EXPECT_EQ(screen().textAt(TOP + 2, BOX_LEFT + 11, 15), label) << screen().dump();
}

// The second round opens the box again after Enter has closed it, so it also shows that closing
// leaves the menu usable. The status line must be there after either key.
TEST_F(AboutBox, ClosesWithEnterAndWithEsc) {
    for (const Key key : {Key::Enter, Key::Escape}) {
        ASSERT_TRUE(openAbout());
        console->press(key);
        ASSERT_TRUE(console->waitForTextGone("Version " TORVAN_VERSION));
        EXPECT_TRUE(console->waitForText("F10-Quit"));
    }
}

// The button is found by its text, so the click goes to the first "OK" on the screen, searched
// from the top.
TEST_F(AboutBox, ClosesWithOk) {
    ASSERT_TRUE(openAbout());
    ASSERT_TRUE(console->clickText("OK"));
    EXPECT_TRUE(console->waitForTextGone("Version " TORVAN_VERSION));
}

}  // namespace
}  // namespace e2e
