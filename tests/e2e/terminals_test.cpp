// Terminals that are not a UTF-8 xterm, or that answer none of the console's questions, get
// a clean screen: every character through the library's fallbacks, the line-drawing set or
// plain ASCII, none as a stray byte.
#include <set>
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

constexpr int STATUS_ROW = 24;
const std::set<std::string> SHADES = {"▓", "▒", "#"};

struct Terminal {
    const char* name;
    const char* term;
    const char* lang;
    bool answersNothing = false;  // to none of the console's questions at start
};

class OtherTerminals : public ConsoleTest, public testing::WithParamInterface<Terminal> {
protected:
    void start() {
        startConsole({{"TERM", GetParam().term}, {"LANG", GetParam().lang}});
        console->answerNothing(GetParam().answersNothing);
    }
};

bool strayCharacter(const std::string& text) {
    if (text == "\xEF\xBF\xBD") return true;  // U+FFFD: a byte the terminal could not read
    const auto lead = static_cast<unsigned char>(text.empty() ? ' ' : text[0]);
    return lead < 0x20 || lead == 0x7F ||
           (lead == 0xC2 && text.size() > 1 && static_cast<unsigned char>(text[1]) < 0xA0);
}

testing::AssertionResult noStrayCharacter(const Screen& screen) {
    for (int row = 0; row < screen.rows(); ++row)
        for (int col = 0; col < screen.cols(); ++col)
            if (strayCharacter(screen.cell({row, col}).text))
                return testing::AssertionFailure() << "at " << Pos{row, col} << "\n"
                                                   << screen.dump();
    return testing::AssertionSuccess();
}

TEST_P(OtherTerminals, DrawTheFirstScreenWithoutStrayCharacters) {
    start();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    const Screen& screen = console->screen();
    EXPECT_TRUE(noStrayCharacter(screen));

    // The desktop, below the File menu and above the labels, is one shade throughout.
    const std::string shade = screen.cell({7, 0}).text;
    EXPECT_TRUE(SHADES.count(shade)) << "the desktop shows \"" << shade << "\"\n" << screen.dump();
    std::string row;
    for (int col = 0; col < screen.cols(); ++col) row += shade;
    for (int r = 7; r < 22; ++r)
        EXPECT_EQ(screen.row(r), row) << "row " << r << "\n" << screen.dump();
    EXPECT_TRUE(screen.rowContains(STATUS_ROW, "F6-Stop")) << screen.dump();
}

// Code page characters of a help file, and the scroll bar of a long topic.
TEST_P(OtherTerminals, DrawTheHelpWindowWithoutStrayCharacters) {
    std::string help = ".topic Contents=0\n shade \xB2 e-acute \x82 square \xFE\n";
    for (int line = 1; line <= 40; ++line) help += " line " + std::to_string(line) + "\n";
    workDir.write("torvan.hlp", help);
    start();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::F1);
    ASSERT_TRUE(console->waitForText("e-acute"));
    EXPECT_TRUE(noStrayCharacter(console->screen()));
}

// A remembered name with a title sequence in it: its controls shown as the terminal can.
TEST_P(OtherTerminals, ShowTheControlsOfANameWithoutSendingThem) {
    const std::string name = "\x1b]0;PWN\x07.dat";
    workDir.write("torvan.cfg", "Serialport:COM1 " + name + " new2.dat");
    start();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    ASSERT_TRUE(console->waitForText("Load data from last edited file"));
    console->press(Key::Enter);  // the File menu opens on it
    ASSERT_TRUE(console->waitForText("]0;PWN"));
    EXPECT_TRUE(noStrayCharacter(console->screen()));
    EXPECT_EQ(console->output().find("\x1b]0;PWN"), std::string::npos);
}

// A file whose name holds a title sequence, listed by the load dialog.
TEST_P(OtherTerminals, ListANameWithControlsWithoutSendingThem) {
    workDir.write("\x1b]0;LIST\x07.dat", "");
    start();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    ASSERT_TRUE(console->waitForText("Load settings data from file"));
    console->press(Key::Down);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("]0;LIST"));
    EXPECT_TRUE(noStrayCharacter(console->screen()));
    EXPECT_EQ(console->output().find("\x1b]0;LIST"), std::string::npos);
}

// Asked at start of what it is, a terminal that lets the first question go unanswered is
// asked nothing more: it would let each further one wait out its bound as well.
TEST(TerminalQuestions, AfterOneUnansweredNoneFollows) {
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "a terminal that answers" : "a terminal that answers nothing");
        TempDir workDir;
        SerialPeer com1;
        // Plain xterm: the library also asks for its palette to count its colours.
        TerminalSession console(
            consoleLaunch(consoleProgram(TORVAN_BIN), workDir, com1, {{"TERM", "xterm"}}));
        console.answerNothing(!answers);
        ASSERT_TRUE(console.waitUntil("the first screen", firstScreenDrawn));
        const std::string& asked = console.output();
        EXPECT_NE(asked.find("\x05\x1b[c"), std::string::npos) << "the answerback";
        EXPECT_EQ(asked.find("\x1b[>c") != std::string::npos, answers) << "its identity";
        EXPECT_EQ(asked.find("\x1b]4;0;?") != std::string::npos, answers) << "its palette";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OtherTerminals,
    testing::Values(Terminal{"XtermWithoutUtf8", "xterm-256color", "C"},
                    Terminal{"LinuxConsoleWithoutUtf8", "linux", "C"},
                    Terminal{"Vt100WithoutUtf8", "vt100", "C"},
                    Terminal{"LinuxConsole", "linux", "C.UTF-8"},
                    Terminal{"Vt100", "vt100", "C.UTF-8"},
                    Terminal{"XtermThatAnswersNothing", "xterm-256color", "C.UTF-8", true},
                    Terminal{"Vt100ThatAnswersNothing", "vt100", "C", true}),
    [](const testing::TestParamInfo<Terminal>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
