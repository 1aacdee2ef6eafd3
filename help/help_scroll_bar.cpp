/*
 * Draws a scroll bar and turns presses and drags into requested values. The mouse handlers leave
 * value_ alone: ask() passes the request to move_, and the thumb moves once setPosition brings the
 * new value. Drawing and clicks both use thumb() and length(), so they agree on the cells.
 */
#include "help/help_scroll_bar.h"

#include <algorithm>

#include "help/help_colours.h"
#include "ui/terminal_glyph.h"

namespace {

constexpr wchar_t TRACK = L'\x2592';  // ▒
constexpr wchar_t THUMB = L'\x25A0';  // ■

}  // namespace

HelpScrollBar::HelpScrollBar(finalcut::FWidget* parent, finalcut::Orientation orientation)
    : finalcut::FWidget(parent), orientation_(orientation) {
    unsetFocusable();
    ignorePadding();  // it sits on the frame
}

void HelpScrollBar::setPosition(int value, int maximum, int page) {
    if (value == value_ && maximum == maximum_ && page == page_) return;
    value_ = value;
    // A maximum of at least 0 keeps the clamp range in ask() and thumb() valid; a page of at least
    // 1 makes a click on the track ask for a real step.
    maximum_ = std::max(maximum, 0);
    page_ = std::max(page, 1);
    if (isShown()) redraw();
}

int HelpScrollBar::length() const {
    return int(orientation_ == finalcut::Orientation::Vertical ? getHeight() : getWidth());
}

// Between the arrows, in proportion to the value, the way Turbo Vision's scroll bar places it.
int HelpScrollBar::thumb() const {
    // Leaves out both arrows and the thumb's own cell. With length 10, maximum 100 and value 50,
    // the track is 7 and the rounded result is (350 + 50) / 100 + 1 = 5; value 100 gives 8, next
    // to the last arrow.
    const int track = length() - 3;
    if (maximum_ <= 0 || track <= 0) return 1;
    return (std::clamp(value_, 0, maximum_) * track + maximum_ / 2) / maximum_ + 1;
}

void HelpScrollBar::draw() {
    const bool vertical = orientation_ == finalcut::Orientation::Vertical;
    const int cells = length();
    const int thumbAt = thumb();
    for (int i = 0; i < cells; ++i) {
        wchar_t glyph = TRACK;
        if (i == 0)
            glyph = vertical ? L'\x25B2' : L'\x25C4';  // ▲ ◄
        else if (i == cells - 1)
            glyph = vertical ? L'\x25BC' : L'\x25BA';  // ▼ ►
        else if (i == thumbAt)
            glyph = THUMB;
        useHelpColour(*this, glyph == TRACK ? HelpColour::ScrollPage : HelpColour::ScrollControls);
        print() << (vertical ? finalcut::FPoint{1, i + 1} : finalcut::FPoint{i + 1, 1})
                << drawable(glyph);
    }
}

int HelpScrollBar::along(const finalcut::FMouseEvent& event) const {
    return (orientation_ == finalcut::Orientation::Vertical ? event.getY() : event.getX()) - 1;
}

void HelpScrollBar::onMouseDown(finalcut::FMouseEvent* event) {
    if (event->getButton() != finalcut::MouseButton::Left) return;
    const int at = along(*event);
    const int thumbAt = thumb();
    if (at <= 0)
        ask(value_ - 1);
    else if (at >= length() - 1)
        ask(value_ + 1);
    else if (at < thumbAt)
        ask(value_ - page_);
    else if (at > thumbAt)
        ask(value_ + page_);
    else
        dragging_ = true;
}

void HelpScrollBar::onMouseMove(finalcut::FMouseEvent* event) {
    const int track = length() - 3;
    // A track of zero or less would break the division below.
    if (!dragging_ || event->getButton() != finalcut::MouseButton::Left || track <= 0) return;
    const int at = std::clamp(along(*event), 1, track + 1);
    // Reverses thumb() with rounding: in the same bar, cell 5 asks for (400 + 3) / 7 = 57, which
    // thumb() puts back on cell 5.
    ask(((at - 1) * maximum_ + track / 2) / track);
}

void HelpScrollBar::onMouseUp(finalcut::FMouseEvent*) { dragging_ = false; }

void HelpScrollBar::ask(int value) {
    if (move_) move_(std::clamp(value, 0, maximum_));
}
