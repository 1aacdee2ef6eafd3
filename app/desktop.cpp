#include "app/desktop.h"

Desktop::Desktop(finalcut::FWidget* parent) : finalcut::FWidget(parent) {}

void Desktop::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->term_fg, theme->term_bg);
    // U+2593 is the terminal's spelling of the PC character 0xB2; FINAL CUT maps it per terminal.
    const finalcut::FString row(getWidth(), L'\u2593');
    for (int y = 1; y <= int(getHeight()); ++y) {
        print() << finalcut::FPoint{1, y} << row;
    }
}
