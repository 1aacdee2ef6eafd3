// The Linux text console: the screen holds only characters of its font. A pseudo-terminal
// has no font map, so the console takes what Debian's console fonts have in common; the
// screen is checked against the tables of two of them.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "harness/utf8.h"
#include "tests/e2e/editor_console.h"
#include "tests/support/console_font_table.h"

namespace e2e {
namespace {

struct Terminal {
    const char* name;
    const char* term;
    const char* focusMark;  // left of the focused button; "" where its colours show it
};

// Macro 1 a square, every other entry at its start values.
std::string squareProject() {
    const char* square[] = {"100 0 0 0\r\n", "0 100 0 0\r\n", "-100 0 0 0\r\n", "0 -100 0 0\r\n"};
    std::string text = "QuendarisTorvan_1\r\n";
    for (int entry = 0; entry < 510; ++entry) text += entry < 4 ? square[entry] : "0 0 0 0\r\n";
    text += "4\r\n";
    for (int macro = 1; macro < 10; ++macro) text += "1\r\n";
    return text;
}

std::string codePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

class LinuxConsole : public EditorConsoleTest, public testing::WithParamInterface<Terminal> {
protected:
    // What every one of the fonts holds.
    bool held(char32_t c) const {
        for (const auto& font : fonts_)
            if (!font.count(c)) return false;
        return true;
    }

    testing::AssertionResult onlyCharactersOfTheFont() const {
        for (int row = 0; row < screen().rows(); ++row)
            for (int col = 0; col < screen().cols(); ++col)
                for (char32_t c : decodeUtf8(screen().cell({row, col}).text))
                    if (!held(c))
                        return testing::AssertionFailure()
                               << codePoint(c) << " at " << Pos{row, col} << "\n"
                               << screen().dump();
        return testing::AssertionSuccess();
    }

private:
    std::vector<std::set<char32_t>> fonts_ = [] {
        std::vector<std::set<char32_t>> fonts;
        for (const std::string& name : debianConsoleFonts()) {
            const std::vector<char32_t> characters = consoleFontCharacters(name);
            fonts.emplace_back(characters.begin(), characters.end());
        }
        return fonts;
    }();
};

TEST_P(LinuxConsole, TheScreensHoldOnlyCharactersOfTheFont) {
    workDir.write("new1.dat", squareProject());
    std::string help = ".topic Contents=0\n shade \xB2 e-acute \x82 square \xFE\n";
    for (int line = 1; line <= 40; ++line) help += " line " + std::to_string(line) + "\n";
    workDir.write("torvan.hlp", help);
    startConsole({{"TERM", GetParam().term}, {"LANG", "C.UTF-8"}});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_TRUE(onlyCharactersOfTheFont()) << "the first screen";
    // The text console has no xterm mouse: the keys open the menus.
    console->press(Key::Enter);  // Load data from last edited file
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->settle();
    ASSERT_FALSE(screen().contains("Error")) << screen().dump();

    // A dialog with a focused button, framed by marks on a monochrome screen.
    console->press('h', Mod::Alt);
    ASSERT_TRUE(console->waitForText("About..."));
    console->press(Key::Down);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Version " TORVAN_VERSION));
    EXPECT_TRUE(onlyCharactersOfTheFont()) << "the About box";
    EXPECT_TRUE(screen().contains(std::string(GetParam().focusMark) + "      OK"))
        << screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Version " TORVAN_VERSION));

    // Code page characters of a help file, and the scroll bar of a long topic.
    console->press(Key::F1);
    ASSERT_TRUE(console->waitForText("e-acute"));
    EXPECT_TRUE(onlyCharactersOfTheFont()) << "the help window";
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("e-acute"));

    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Macro programs settings"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Macro 10"));
    EXPECT_TRUE(onlyCharactersOfTheFont()) << "the macro list";
    console->press(Key::F7);
    ASSERT_TRUE(console->waitForText("Path of Macro 1"));
    ASSERT_TRUE(console->waitForText("Esc closes"));
    EXPECT_TRUE(onlyCharactersOfTheFont()) << "the path view";
    EXPECT_TRUE(screen().contains("S....")) << "the path in its ASCII form\n" << screen().dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, LinuxConsole,
                         testing::Values(Terminal{"Colour", "linux", " "},
                                         Terminal{"Monochrome", "linux-m", "\u25B6"}),
                         [](const testing::TestParamInfo<Terminal>& test) {
                             return test.param.name;
                         });

}  // namespace
}  // namespace e2e
