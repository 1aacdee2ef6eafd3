#include "app/desktop.h"

#include "app/terminal_glyph.h"

Desktop::Desktop(finalcut::FWidget* parent) : finalcut::FWidget(parent) {}

void Desktop::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->term_fg, theme->term_bg);
    // U+2593 is the terminal's spelling of the PC character 0xB2.
    const finalcut::FString row(getWidth(), drawable(L'\u2593'));
    for (int y = 1; y <= int(getHeight()); ++y) {
        print() << finalcut::FPoint{1, y} << row;
    }
    // Made smaller while it runs: the layouts no longer fit, and the operator is told why.
    if (getWidth() < 80 || getHeight() < 23) {
        const finalcut::FString notice{" Please enlarge the terminal to at least 80 x 25 "};
        const int x = std::max(1, (int(getWidth()) - int(notice.getLength())) / 2 + 1);
        setColor(theme->error_box_fg, theme->error_box_bg);
        print() << finalcut::FPoint{x, std::max(1, int(getHeight()) / 2)} << notice;
    }
}
