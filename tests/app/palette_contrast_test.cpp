// The high-contrast palette as xterm shows it: every text, hot key and focused item of the
// dialogs, menus and status line at 4.5:1 or more against its background.
#include <gtest/gtest.h>

#include <final/final.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/themes.h"

namespace {

struct Rgb {
    int red, green, blue;
};

// xterm's default colour0 .. colour15, in the terminal's own (ANSI) order.
constexpr Rgb XTERM[16] = {
    {0x00, 0x00, 0x00}, {0xcd, 0x00, 0x00}, {0x00, 0xcd, 0x00}, {0xcd, 0xcd, 0x00},
    {0x00, 0x00, 0xee}, {0xcd, 0x00, 0xcd}, {0x00, 0xcd, 0xcd}, {0xe5, 0xe5, 0xe5},
    {0x7f, 0x7f, 0x7f}, {0xff, 0x00, 0x00}, {0x00, 0xff, 0x00}, {0xff, 0xff, 0x00},
    {0x5c, 0x5c, 0xff}, {0xff, 0x00, 0xff}, {0x00, 0xff, 0xff}, {0xff, 0xff, 0xff},
};

// The library's colours are the PC's, which send red and blue swapped.
Rgb shownByXterm(finalcut::FColor colour) {
    const auto vga = static_cast<unsigned>(colour) & 0x0F;
    return XTERM[(vga & 0x0A) | ((vga & 1) << 2) | ((vga & 4) >> 2)];
}

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

TEST(ContrastRatio, RunsFromOneForEqualColoursToTwentyOneForBlackOnWhite) {
    EXPECT_NEAR(contrast(XTERM[0], XTERM[15]), 21.0, 1e-9);
    EXPECT_NEAR(contrast(XTERM[15], XTERM[0]), 21.0, 1e-9);
    EXPECT_NEAR(contrast(XTERM[4], XTERM[4]), 1.0, 1e-9);
}

class Colours final : public finalcut::FWidgetColors {
public:
    explicit Colours(PaletteChoice choice) : choice_(choice) { Colours::setColorTheme(); }
    void setColorTheme() override { applyPalette(*this, choice_); }

private:
    PaletteChoice choice_;
};

using Member = finalcut::FColor finalcut::FWidgetColors::*;
using W = finalcut::FWidgetColors;

struct Pair {
    const char* what;
    Member foreground, background;
};

constexpr Pair LABEL_HOT_KEY{"label hot key", &W::label_hotkey_fg, &W::label_hotkey_bg};
constexpr Pair BUTTON_HOT_KEY{"button hot key", &W::button_hotkey_fg, &W::button_active_bg};

// What the library draws with these colours, each on the background it is drawn on; the
// hot key of a focused button and of a chosen menu item keep their own foreground.
constexpr Pair READ_PAIRS[] = {
    {"dialog text", &W::dialog_fg, &W::dialog_bg},
    {"label", &W::label_fg, &W::label_bg},
    LABEL_HOT_KEY,
    {"emphasis", &W::label_emphasis_fg, &W::dialog_bg},
    {"dialog title", &W::titlebar_active_fg, &W::titlebar_active_bg},
    {"message box", &W::error_box_fg, &W::error_box_bg},
    {"message box emphasis", &W::error_box_emphasis_fg, &W::error_box_bg},
    {"radio button", &W::toggle_button_active_fg, &W::toggle_button_active_bg},
    {"focused radio button", &W::toggle_button_active_focus_fg, &W::toggle_button_active_focus_bg},
    {"button", &W::button_active_fg, &W::button_active_bg},
    BUTTON_HOT_KEY,
    {"focused button", &W::button_active_focus_fg, &W::button_active_focus_bg},
    {"focused button hot key", &W::button_hotkey_fg, &W::button_active_focus_bg},
    {"input line", &W::inputfield_active_fg, &W::inputfield_active_bg},
    {"focused input line", &W::inputfield_active_focus_fg, &W::inputfield_active_focus_bg},
    {"list element", &W::current_element_fg, &W::current_element_bg},
    {"focused list element", &W::current_element_focus_fg, &W::current_element_focus_bg},
    {"chosen list element", &W::selected_list_fg, &W::selected_list_bg},
    {"menu item", &W::menu_active_fg, &W::menu_active_bg},
    {"menu hot key", &W::menu_hotkey_fg, &W::menu_hotkey_bg},
    {"chosen menu item", &W::menu_active_focus_fg, &W::menu_active_focus_bg},
    {"status line", &W::statusbar_fg, &W::statusbar_bg},
    {"status line key", &W::statusbar_hotkey_fg, &W::statusbar_hotkey_bg},
    {"chosen status line item", &W::statusbar_active_fg, &W::statusbar_active_bg},
    {"chosen status line key", &W::statusbar_active_hotkey_fg, &W::statusbar_active_hotkey_bg},
};

double ratioOf(const finalcut::FWidgetColors& colours, const Pair& pair) {
    return contrast(shownByXterm(colours.*pair.foreground), shownByXterm(colours.*pair.background));
}

TEST(HighContrastPalette, EveryTextHotKeyAndFocusedItemReadsAtFourAndAHalfToOne) {
    const Colours colours(PaletteChoice::HighContrast);
    for (const Pair& pair : READ_PAIRS) EXPECT_GE(ratioOf(colours, pair), 4.5) << pair.what;
}

// The reason for the palette: the default one's hot letters in dialogs and on buttons.
TEST(HighContrastPalette, ReadsWhereTheDefaultPalettesHotKeysDoNot) {
    const Colours defaults(PaletteChoice::Colour);
    const Colours high(PaletteChoice::HighContrast);
    for (const Pair& pair : {LABEL_HOT_KEY, BUTTON_HOT_KEY}) {
        EXPECT_LT(ratioOf(defaults, pair), 4.5) << pair.what;
        EXPECT_GE(ratioOf(high, pair), 4.5) << pair.what;
    }
}

// A focused button reads as the same kind of control as the others, and as the one in focus:
// its own colour or the bright one of it, and not the colours of the others.
TEST(FocusedButton, KeepsTheButtonsColourAndDiffersFromTheOthers) {
    for (const PaletteChoice choice : {PaletteChoice::Colour, PaletteChoice::HighContrast}) {
        const Colours c(choice);
        const auto family = [](finalcut::FColor colour) { return unsigned(colour) & 0x07; };
        EXPECT_EQ(family(c.button_active_focus_bg), family(c.button_active_bg)) << int(choice);
        EXPECT_TRUE(c.button_active_focus_fg != c.button_active_fg ||
                    c.button_active_focus_bg != c.button_active_bg)
            << int(choice);
    }
}

}  // namespace
