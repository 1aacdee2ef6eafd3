#include "app/themes.h"

#include <final/final.h>

#include <cstdlib>
#include <cstring>

namespace {

using finalcut::FColor;

// The handful of colours a palette is made of; every widget colour is one of them.
struct Palette {
    FColor desktopFg, desktopBg;     // the shade of the desktop
    FColor barFg, barBg, barHotkey;  // menu bar, drop-downs, status line
    FColor barSelectedFg, barSelectedBg;
    FColor dialogFg, dialogBg, titleFg;  // dialog body, frame and title
    FColor hotkey;                       // hot letters of labels inside dialogs
    FColor buttonFg, buttonBg, buttonHotkey;
    // A focused button keeps its colour and shows its focus by a brighter text, or where the
    // contrast allows no darker text, by a brighter button.
    FColor buttonFocusFg, buttonFocusBg;
    FColor inputFg, inputBg, inputFocusFg, inputFocusBg;
    FColor shadowFg, shadowBg;
};

void apply(finalcut::FWidgetColors& c, const Palette& p) {
    c.term_fg = p.desktopFg;
    c.term_bg = p.desktopBg;
    c.list_fg = c.label_fg = c.dialog_fg = c.dialog_emphasis_fg = c.error_box_fg = p.dialogFg;
    c.list_bg = c.label_bg = c.dialog_bg = c.error_box_bg = c.label_inactive_bg = p.dialogBg;
    c.error_box_emphasis_fg = p.titleFg;
    c.dialog_resize_fg = p.titleFg;
    c.label_inactive_fg = p.dialogFg;
    c.label_hotkey_fg = p.hotkey;
    c.label_hotkey_bg = p.dialogBg;
    c.label_emphasis_fg = p.titleFg;
    c.label_ellipsis_fg = p.dialogFg;
    c.selected_list_fg = c.current_element_focus_fg = c.selected_current_element_focus_fg =
        p.inputFocusFg;
    c.selected_list_bg = c.current_element_focus_bg = c.selected_current_element_focus_bg =
        p.inputFocusBg;
    c.current_element_fg = c.selected_current_element_fg = c.current_inc_search_element_fg =
        p.inputFg;
    c.current_element_bg = c.selected_current_element_bg = p.inputBg;
    c.inputfield_active_focus_fg = p.inputFocusFg;
    c.inputfield_active_focus_bg = p.inputFocusBg;
    c.inputfield_active_fg = p.inputFg;
    c.inputfield_active_bg = p.inputBg;
    c.inputfield_inactive_fg = p.dialogFg;
    c.inputfield_inactive_bg = p.dialogBg;
    c.tooltip_fg = p.barFg;
    c.tooltip_bg = p.barBg;
    c.shadow_fg = p.shadowFg;
    c.shadow_bg = p.shadowBg;
    c.toggle_button_active_focus_fg = p.titleFg;
    c.toggle_button_active_fg = p.dialogFg;
    c.toggle_button_active_focus_bg = c.toggle_button_active_bg = p.dialogBg;
    c.toggle_button_inactive_fg = p.dialogFg;
    c.toggle_button_inactive_bg = p.dialogBg;
    c.button_active_focus_fg = p.buttonFocusFg;
    c.button_active_focus_bg = p.buttonFocusBg;
    c.button_active_bg = p.buttonBg;
    c.button_active_fg = p.buttonFg;
    c.button_inactive_fg = p.dialogFg;
    c.button_inactive_bg = p.dialogBg;
    c.button_hotkey_fg = p.buttonHotkey;
    c.titlebar_active_fg = c.titlebar_inactive_fg = p.titleFg;
    c.titlebar_active_bg = c.titlebar_inactive_bg = p.dialogBg;
    c.titlebar_button_fg = c.titlebar_button_focus_fg = p.titleFg;
    c.titlebar_button_bg = c.titlebar_button_focus_bg = p.dialogBg;
    c.menu_active_fg = c.menu_inactive_fg = c.statusbar_fg = c.statusbar_separator_fg = p.barFg;
    c.menu_active_bg = c.menu_inactive_bg = c.statusbar_bg = p.barBg;
    c.menu_hotkey_fg = c.statusbar_hotkey_fg = p.barHotkey;
    c.menu_hotkey_bg = c.statusbar_hotkey_bg = p.barBg;
    c.menu_active_focus_fg = c.statusbar_active_fg = c.statusbar_active_hotkey_fg = p.barSelectedFg;
    c.menu_active_focus_bg = c.statusbar_active_bg = c.statusbar_active_hotkey_bg = p.barSelectedBg;
    c.scrollbar_fg = c.scrollbar_button_fg = c.scrollbar_button_inactive_fg = p.inputFg;
    c.scrollbar_bg = c.scrollbar_button_bg = c.scrollbar_button_inactive_bg = p.inputBg;
    c.progressbar_fg = p.inputFg;
    c.progressbar_bg = p.inputBg;
}

const Palette colour{
    FColor::Blue,     FColor::LightGray,                  // desktop fg, bg
    FColor::Black,    FColor::LightGray, FColor::Red,     // bar fg, bg, hot key
    FColor::Black,    FColor::Green,                      // selected in the bar fg, bg
    FColor::Black,    FColor::LightGray, FColor::White,   // dialog fg, bg, title
    FColor::Yellow,                                       // hot key in a dialog
    FColor::Black,    FColor::Green,     FColor::Yellow,  // button fg, bg, hot key
    FColor::White,    FColor::Green,                      // focused button fg, bg
    FColor::White,    FColor::Blue,                       // input fg, bg
    FColor::White,    FColor::Green,                      // focused input fg, bg
    FColor::DarkGray, FColor::Black,                      // shadow fg, bg
};

const Palette blackAndWhite{
    FColor::Black,     FColor::LightGray,                 // desktop fg, bg
    FColor::Black,     FColor::LightGray, FColor::White,  // bar fg, bg, hot key
    FColor::LightGray, FColor::Black,                     // selected in the bar fg, bg
    FColor::Black,     FColor::LightGray, FColor::White,  // dialog fg, bg, title
    FColor::White,                                        // hot key in a dialog
    FColor::LightGray, FColor::Black,     FColor::White,  // button fg, bg, hot key
    FColor::Black,     FColor::LightGray,                 // focused button fg, bg
    FColor::LightGray, FColor::Black,                     // input fg, bg
    FColor::White,     FColor::Black,                     // focused input fg, bg
    FColor::DarkGray,  FColor::Black,                     // shadow fg, bg
};

// A monochrome terminal shows no colours: the library frames the focused button instead.
const Palette monochrome{
    FColor::LightGray, FColor::Black,                     // desktop fg, bg
    FColor::Black,     FColor::LightGray, FColor::White,  // bar fg, bg, hot key
    FColor::LightGray, FColor::Black,                     // selected in the bar fg, bg
    FColor::LightGray, FColor::Black,     FColor::White,  // dialog fg, bg, title
    FColor::White,                                        // hot key in a dialog
    FColor::Black,     FColor::LightGray, FColor::White,  // button fg, bg, hot key
    FColor::White,     FColor::LightGray,                 // focused button fg, bg
    FColor::Black,     FColor::LightGray,                 // input fg, bg
    FColor::White,     FColor::Black,                     // focused input fg, bg
    FColor::LightGray, FColor::Black,                     // shadow fg, bg
};

// Hot keys, texts and focused items at 4.5:1 or more against their backgrounds in xterm's
// sixteen colours, where the colour palette's hot keys on grey are hard to read. No colour
// of a button holds both black and white text at that ratio, so the focused one is the
// light blue of the others, and its hot key white, underlined as every hot key is.
const Palette highContrast{
    FColor::Blue,     FColor::Black,                     // desktop fg, bg
    FColor::Black,    FColor::White,     FColor::Red,    // bar fg, bg, hot key
    FColor::White,    FColor::Blue,                      // selected in the bar fg, bg
    FColor::Black,    FColor::White,     FColor::Blue,   // dialog fg, bg, title
    FColor::Red,                                         // hot key in a dialog
    FColor::White,    FColor::Blue,      FColor::White,  // button fg, bg, hot key
    FColor::White,    FColor::LightBlue,                 // focused button fg, bg
    FColor::White,    FColor::Blue,                      // input fg, bg
    FColor::White,    FColor::Black,                     // focused input fg, bg
    FColor::DarkGray, FColor::Black,                     // shadow fg, bg
};

const Palette& paletteOf(PaletteChoice choice) {
    switch (choice) {
    case PaletteChoice::BlackAndWhite:
        return blackAndWhite;
    case PaletteChoice::Monochrome:
        return monochrome;
    case PaletteChoice::HighContrast:
        return highContrast;
    case PaletteChoice::Colour:
        break;
    }
    return colour;
}

PaletteChoice installed = PaletteChoice::Colour;
bool highContrastPreferred = false;

class Theme final : public finalcut::FWidgetColors {
public:
    Theme() { Theme::setColorTheme(); }
    void setColorTheme() override { applyPalette(*this, installed); }
};

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool highContrastAsked() {
    const char* value = std::getenv("TORVAN_HIGH_CONTRAST");
    return highContrastPreferred || (set("TORVAN_HIGH_CONTRAST") && std::strcmp(value, "0") != 0);
}

PaletteChoice choosePalette() {
    if (finalcut::FVTerm::getFOutput()->isMonochron()) return PaletteChoice::Monochrome;
    // The console's own request goes before the general wish for no colour.
    if (highContrastAsked()) return PaletteChoice::HighContrast;
    if (set("NO_COLOR")) return PaletteChoice::BlackAndWhite;
    return PaletteChoice::Colour;
}

}  // namespace

void preferHighContrast() { highContrastPreferred = true; }

void installTheme() {
    installed = choosePalette();
    finalcut::FWidget::setColorTheme<Theme>();
}

PaletteChoice installedPalette() { return installed; }

void applyPalette(finalcut::FWidgetColors& colours, PaletteChoice choice) {
    apply(colours, paletteOf(choice));
}
