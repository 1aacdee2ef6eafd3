// What the console draws on Debian's console fonts: only what the font holds, else the
// nearest it holds.
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "os/console_font.h"
#include "tests/support/console_font_table.h"
#include "ui/glyph_fallback.h"

namespace {

struct Drawn {
    char32_t wanted;
    char32_t drawn;
};

class OnDebianFont : public testing::TestWithParam<std::string> {
protected:
    os::ConsoleFont font{consoleFontCharacters(GetParam())};
};

TEST_P(OnDebianFont, EveryCharacterGivesWayToTheNearestTheFontHolds) {
    const auto holds = [this](char32_t c) { return font.holds(c); };
    for (const Drawn& c : {
             Drawn{U'\u2593', U'\u2592'},  // the desktop's dark shade: medium shade
             Drawn{U'\u2591', U'\u2591'},  // light shade, held
             Drawn{U'\u25A0', U'\u25A0'},  // black square, held
             Drawn{U'\u25C4', U'\u25C0'},  // the focus marks: the triangles the fonts have
             Drawn{U'\u25BA', U'\u25B6'}, Drawn{U'\u25B2', U'\u25B2'},  // the scroll arrows, held
             Drawn{U'\u25BC', U'\u25BC'}, Drawn{U'\u2500', U'\u2500'},  // box lines, held
             Drawn{U'\u2518', U'\u2518'}, Drawn{U'\u00E9', U'\u00E9'},  // e-acute, held
             Drawn{U'\u2847', U'?'},                                    // braille: none
             Drawn{U'\u2580', U'?'},                                    // upper half block: none
         })
        EXPECT_EQ(nearestShown(c.wanted, holds), c.drawn) << std::hex << uint32_t(c.wanted);
}

TEST_P(OnDebianFont, HoldsWhatIsCommonToDebianFontsButNoHalfBlocksNorBraille) {
    const os::ConsoleFont common = os::ConsoleFont::commonToDebianFonts();
    for (char32_t c = 0x20; c < 0x10000; ++c)
        if (common.holds(c)) {
            EXPECT_TRUE(font.holds(c)) << std::hex << uint32_t(c);
        }
    for (char32_t c : {U'\u2593', U'\u2580', U'\u2584', U'\u25C4', U'\u25BA', U'\u2800'}) {
        EXPECT_FALSE(font.holds(c)) << std::hex << uint32_t(c);
        EXPECT_FALSE(common.holds(c)) << std::hex << uint32_t(c);
    }
}

INSTANTIATE_TEST_SUITE_P(ConsoleFont, OnDebianFont, testing::ValuesIn(debianConsoleFonts()),
                         [](const auto& test) {
                             std::string name = test.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

TEST(ConsoleFont, OnlyPlainAsciiGivesTheAsciiStandIns) {
    const auto ascii = [](char32_t c) { return c < 0x80; };
    for (const Drawn& c : {Drawn{U'\u2593', U'#'}, Drawn{U'\u25C4', U'<'}, Drawn{U'\u25BA', U'>'},
                           Drawn{U'\u25B2', U'^'}, Drawn{U'\u00E9', U'?'}})
        EXPECT_EQ(nearestShown(c.wanted, ascii), c.drawn) << std::hex << uint32_t(c.wanted);
}

// The kernel has a font map only for a text console.
TEST(ConsoleFont, APseudoTerminalHasNone) {
    int controller = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(os::ConsoleFont::ofConsole(terminal).has_value());
    close(controller);
    close(terminal);
}

}  // namespace
