/*
 * Shows one topic as a scrollable page. showTopic picks the topic, layOut wraps it to the width,
 * and keys, wheel, clicks and scroll bars all move the view through scrollTo, which clamps the
 * position, updates the bars and redraws. References are found by their offset in the topic's
 * joined text, which links layout, mouse and colouring. One of place and showTopic must have run
 * before anything scrolls or draws, since the layout is null until then.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <string>

#include "help/help_colours.h"
#include "help/help_glyph.h"
#include "help/help_scroll_bar.h"
#include "ui/terminal_glyph.h"

namespace {

constexpr int WHEEL_LINES = 3;

}  // namespace

HelpViewer::HelpViewer(finalcut::FWidget* parent, LoadedHelp& help)
    : finalcut::FWidget(parent), help_(help), topic_(&help.file.fallback) {}

// Each bar changes its own axis and keeps the other. The handlers hold `this`, so they must not be
// called after the viewer is gone.
void HelpViewer::connect(HelpScrollBar& horizontal, HelpScrollBar& vertical) {
    horizontal_ = &horizontal;
    vertical_ = &vertical;
    horizontal.onMove([this](int x) { scrollTo(x, y_); });
    vertical.onMove([this](int y) { scrollTo(x_, y); });
}

// The new topic replaces the old one from its top, with its first reference chosen; the
// window keeps no history.
void HelpViewer::showTopic(int context) {
    // A context missing from the index gives the file's fallback topic, so the pointer is never
    // null.
    topic_ = &help_.file.topic(context);
    // Comes before the scroll bars are updated, because their maxima are taken from the layout.
    layOut();
    selected_ = 0;
    x_ = 0;
    y_ = 0;
    updateScrollBars();
    if (isShown()) redraw();
}

void HelpViewer::place(const finalcut::FPoint& position, const finalcut::FSize& size) {
    setGeometry(position, size, false);
    layOut();
    // The new wrapping may have fewer lines or columns, so the old position is clamped again.
    scrollTo(x_, y_);
}

// Must run after each change of topic or width; the other methods use the layout without checking
// it.
void HelpViewer::layOut() { layout_ = &help_.layouts.of(*topic_, getWidth()); }

int HelpViewer::maxX() const { return std::max(int(layout_->widest) - int(getWidth()), 0); }
int HelpViewer::maxY() const { return std::max(int(layout_->lines.size()) - int(getHeight()), 0); }

void HelpViewer::scrollTo(int x, int y) {
    x_ = std::clamp(x, 0, maxX());
    y_ = std::clamp(y, 0, maxY());
    updateScrollBars();
    if (isShown()) redraw();
}

void HelpViewer::updateScrollBars() {
    // The bars are null until connect has been called.
    if (horizontal_) horizontal_->setPosition(x_, maxX(), int(getWidth()));
    if (vertical_) vertical_->setPosition(y_, maxY(), int(getHeight()));
}

void HelpViewer::onKeyPress(finalcut::FKeyEvent* event) {
    const finalcut::FKey key = event->key();
    if (key == finalcut::FKey::Tab) {
        select(+1);
    } else if (key == finalcut::FKey::Back_tab) {
        select(-1);
    } else if (key == finalcut::FKey::Return || key == finalcut::FKey::Enter) {
        // Enter is accepted even when the topic has no reference to follow.
        if (!topic_->crossRefs.empty()) follow(selected_);
    } else if (!scrollKey(key)) {
        return;  // Esc and the rest are the window's
    }
    event->accept();
}

bool HelpViewer::scrollKey(finalcut::FKey key) {
    using finalcut::FKey;
    const int page = int(getHeight());
    switch (key) {
    case FKey::Up:
        scrollTo(x_, y_ - 1);
        return true;
    case FKey::Down:
        scrollTo(x_, y_ + 1);
        return true;
    case FKey::Left:
        scrollTo(x_ - 1, y_);
        return true;
    case FKey::Right:
        scrollTo(x_ + 1, y_);
        return true;
    case FKey::Page_up:
        scrollTo(x_, y_ - page);
        return true;
    case FKey::Page_down:
        scrollTo(x_, y_ + page);
        return true;
    case FKey::Home:
    case FKey::Ctrl_page_up:
        scrollTo(0, 0);
        return true;
    // End goes back to the first column as well as to the last page.
    case FKey::End:
    case FKey::Ctrl_page_down:
        scrollTo(0, maxY());
        return true;
    default:
        return false;
    }
}

// Tab and Shift-Tab run round the references, bringing the chosen one into view.
void HelpViewer::select(int step) {
    const std::size_t count = topic_->crossRefs.size();
    if (count == 0) return;
    // Adding the count keeps the sum from going negative: with 3 references, stepping back from 0
    // gives (0 - 1 + 3) % 3 = 2.
    selected_ = std::size_t((int(selected_) + step + int(count)) % int(count));
    makeVisible(selected_);
    redraw();
}

void HelpViewer::follow(std::size_t link) { showTopic(topic_->crossRefs[link].target); }

// Scrolls no further than needed. With width 46 and x 0, a reference at column 50 of length 6
// gives x = 10. The left edge is checked last, so a reference wider than the area shows its start.
void HelpViewer::makeVisible(std::size_t link) {
    const CrossRef& ref = topic_->crossRefs[link];
    const TextPlace at = placeOf(layout_->lines, ref.offset - 1);
    const int width = int(getWidth());
    const int height = int(getHeight());
    int x = x_;
    int y = y_;
    const int column = int(at.column);
    const int line = int(at.line);
    if (column + int(ref.length) > x + width) x = column + int(ref.length) - width;
    if (column < x) x = column;
    if (line >= y + height) y = line - height + 1;
    if (line < y) y = line;
    scrollTo(x, y);
}

void HelpViewer::onMouseDown(finalcut::FMouseEvent* event) {
    if (event->getButton() != finalcut::MouseButton::Left) return;
    // Mouse positions count from 1, lines and columns from 0.
    const int line = y_ + event->getY() - 1;
    const int column = x_ + event->getX() - 1;
    // A column past the line's end must be refused, as its offset could fall into the text of a
    // later line.
    if (line < 0 || line >= int(layout_->lines.size()) || column < 0 ||
        column >= int(layout_->lines[std::size_t(line)].text.size()))
        return;
    const CrossRef* link =
        linkCovering(layout_->lines[std::size_t(line)].offset + std::size_t(column));
    // The pointer leads into the topic's own vector, so the difference is the reference's index.
    if (link) follow(std::size_t(link - topic_->crossRefs.data()));
}

void HelpViewer::onWheel(finalcut::FWheelEvent* event) {
    if (event->getWheel() == finalcut::MouseWheel::Up) scrollTo(x_, y_ - WHEEL_LINES);
    if (event->getWheel() == finalcut::MouseWheel::Down) scrollTo(x_, y_ + WHEEL_LINES);
}

// Takes a 0-based offset while references count from 1: one at offset 5 with length 4 covers 4 to
// 7. Where references overlap the first wins, as in coloursOf.
const CrossRef* HelpViewer::linkCovering(std::size_t offset) const {
    for (const CrossRef& link : topic_->crossRefs)
        if (offset + 1 >= link.offset && offset + 1 < link.offset + link.length) return &link;
    return nullptr;
}

void HelpViewer::draw() {
    for (int row = 0; row < int(getHeight()); ++row) {
        const std::size_t index = std::size_t(y_) + std::size_t(row);
        // Rows below the text are drawn too, as blanks, to wipe what was there.
        drawLine(row + 1, index < layout_->lines.size() ? &layout_->lines[index] : nullptr);
    }
}

// Which reference each shown cell of a line belongs to: the first in Tab order that covers
// it. One pass over the references per line, however many cells each covers.
std::vector<HelpColour> HelpViewer::coloursOf(const HelpLine& line) const {
    const std::size_t width = getWidth();
    std::vector<HelpColour> colours(width, HelpColour::Text);
    std::vector<bool> taken(width, false);
    const std::size_t first = line.offset + std::size_t(x_);
    // The test guards an unsigned subtraction when the line ends left of the first shown column.
    const std::size_t shown = line.text.size() > std::size_t(x_)
                                  ? std::min(width, line.text.size() - std::size_t(x_))
                                  : 0;
    for (std::size_t k = 0; k < topic_->crossRefs.size(); ++k) {
        const CrossRef& link = topic_->crossRefs[k];
        // The reference is clipped to the shown part of the line; one that lies outside leaves an
        // empty range.
        const std::size_t from = std::max(link.offset - 1, first);
        const std::size_t to = std::min(link.offset - 1 + link.length, first + shown);
        const HelpColour colour =
            k == selected_ ? HelpColour::SelectedReference : HelpColour::Reference;
        for (std::size_t at = from; at < to; ++at) {
            if (taken[at - first]) continue;
            taken[at - first] = true;
            colours[at - first] = colour;
        }
    }
    return colours;
}

// One run of cells per colour.
void HelpViewer::drawLine(int row, const HelpLine* line) {
    print() << finalcut::FPoint{1, row};
    const std::vector<HelpColour> colours =
        line ? coloursOf(*line) : std::vector<HelpColour>(getWidth(), HelpColour::Text);
    std::wstring run;
    HelpColour runColour = HelpColour::Text;
    // Prints at the cursor, so runs follow each other from the row's start. It has to come before
    // runColour changes, or the gathered cells would take the next colour.
    auto flush = [&] {
        if (run.empty()) return;
        useHelpColour(*this, runColour);
        print(finalcut::FString{run});
        run.clear();
    };
    for (int column = 0; column < int(getWidth()); ++column) {
        const std::size_t index = std::size_t(x_) + std::size_t(column);
        const wchar_t glyph = line && index < line->text.size()
                                  ? drawable(wchar_t(helpGlyph(line->text[index])))
                                  : L' ';
        if (colours[std::size_t(column)] != runColour) {
            flush();
            runColour = colours[std::size_t(column)];
        }
        run += glyph;
    }
    // The last run has no change of colour after it to print it.
    flush();
}
