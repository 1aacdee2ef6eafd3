/*
 * Builds a window one row high, filled by its one label in the status bar's theme colours; text
 * and colour changes go to the label, place and order to the window.
 */
#include "app/fixed_label.h"

#include "ui/visible_text.h"

FixedLabel::FixedLabel(finalcut::FWidget* parent, int width)
    : finalcut::FWindow(parent), label_(this) {
    setAlwaysOnTop();
    unsetFocusable();
    unsetShadow();
    setSize(finalcut::FSize{std::size_t(width), 1}, false);
    label_.setGeometry(finalcut::FPoint{1, 1}, finalcut::FSize{std::size_t(width), 1});
    // They read like the status line, whatever dialog stands behind them.
    const auto& theme = getColorTheme();
    label_.setForegroundColor(theme->statusbar_fg);
    label_.setBackgroundColor(theme->statusbar_bg);
}

void FixedLabel::place(int x, int y) { setPos(finalcut::FPoint{x, y}, false); }

void FixedLabel::setText(const std::string& text) { setVisibleText(visibleText(text)); }

void FixedLabel::setVisibleText(const finalcut::FString& text) {
    label_.setText(text);
    label_.redraw();
}

// Sets the colours only; they show at the next drawing.
void FixedLabel::lookLikeNotice() {
    const auto& theme = getColorTheme();
    label_.setForegroundColor(theme->error_box_fg);
    label_.setBackgroundColor(theme->error_box_bg);
}

void FixedLabel::stayBehindWindows() {
    // The flag goes first, as it would keep the label in front.
    unsetAlwaysOnTop();
    lowerWindow();
}

void FixedLabel::showNow() {
    show();
    redraw();
    // Sends the drawing out without waiting for the event loop.
    forceTerminalUpdate();
}

void FixedLabel::hideNow() {
    hide();
    forceTerminalUpdate();
}
