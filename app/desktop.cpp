/*
 * Paints the background and owns the notice for a terminal that is too small. The notice is built
 * once, hidden, and each call of askForRoomWhenSmall shows, moves or hides it by the current size,
 * so the call belongs after every layout.
 */
#include "app/desktop.h"

#include <algorithm>

#include "app/fixed_label.h"
#include "app/screen_size.h"
#include "ui/terminal_glyph.h"

namespace {

constexpr char SIZE_NOTICE[] = " Please enlarge the terminal to at least 80 x 25 ";

}  // namespace

Desktop::Desktop(finalcut::FWidget* parent)
    : finalcut::FWidget(parent), sizeNotice_(new FixedLabel(this, int(sizeof SIZE_NOTICE) - 1)) {
    sizeNotice_->lookLikeNotice();
    sizeNotice_->setText(SIZE_NOTICE);
    sizeNotice_->hide();
}

void Desktop::askForRoomWhenSmall() {
    const int width = int(getDesktopWidth());
    const int height = int(getDesktopHeight());
    if (width >= MIN_COLUMNS && height >= MIN_ROWS) {
        sizeNotice_->hide();
        return;
    }
    const int noticeWidth = int(sizeof SIZE_NOTICE) - 1;
    // The 49 characters start in column 6 on a width of 60; on 40 the sum gives -3, and max keeps
    // the notice at column 1.
    sizeNotice_->place(std::max(1, (width - noticeWidth) / 2 + 1), std::max(1, height / 2));
    sizeNotice_->show();
}

void Desktop::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->term_fg, theme->term_bg);
    // U+2593 is the terminal's spelling of the PC character 0xB2.
    const finalcut::FString row(getWidth(), drawable(L'\u2593'));
    for (int y = 1; y <= int(getHeight()); ++y) {
        print() << finalcut::FPoint{1, y} << row;
    }
}
