#pragma once
// The help window: 50 x 18 cells, titled "Help", centred on the screen, modal above
// whatever runs. It can be moved and resized, and wraps its text again when it is.

#include <final/final.h>

#include "help/help_colours.h"
#include "help/help_file_cache.h"
#include "help/help_scroll_bar.h"
#include "help/help_viewer.h"

class HelpWindow final : public finalcut::FDialog {
public:
    explicit HelpWindow(LoadedHelp& help);

    void run(int context);  // until Esc or the close icon

private:
    void draw() override;
    void adjustSize() override;
    void onWindowActive(finalcut::FEvent* event) override;
    void onWindowInactive(finalcut::FEvent* event) override;
    void onMouseDown(finalcut::FMouseEvent* event) override;
    void onMouseUp(finalcut::FMouseEvent* event) override;

    bool onCloseIcon(const finalcut::FMouseEvent& event) const;
    HelpColour frameColour() const;
    void drawTitleRow();
    void placeViews();
    void centre();

    HelpViewer viewer_;
    HelpScrollBar horizontal_;
    HelpScrollBar vertical_;
    bool closing_ = false;  // the close icon was pressed; letting go on it closes
};
