#pragma once
// The text area of the help window: one topic wrapped to its width, its references drawn
// in their colours, Tab and Shift-Tab to choose one, Enter or a click to follow it, and the
// scrolling keys.

#include <final/final.h>

#include <cstddef>
#include <vector>

#include "help/help_colours.h"
#include "help/help_file_cache.h"
#include "help/help_layout.h"
#include "help/help_topic.h"

class HelpScrollBar;

class HelpViewer final : public finalcut::FWidget {
public:
    HelpViewer(finalcut::FWidget* parent, LoadedHelp& help);

    void connect(HelpScrollBar& horizontal, HelpScrollBar& vertical);
    void showTopic(int context);
    // Places the area and wraps the topic again for its new width.
    void place(const finalcut::FPoint& position, const finalcut::FSize& size);

private:
    void draw() override;
    void onKeyPress(finalcut::FKeyEvent* event) override;
    void onMouseDown(finalcut::FMouseEvent* event) override;
    void onWheel(finalcut::FWheelEvent* event) override;

    bool scrollKey(finalcut::FKey key);
    void scrollTo(int x, int y);
    void select(int step);
    void follow(std::size_t link);
    void makeVisible(std::size_t link);
    const CrossRef* linkCovering(std::size_t offset) const;
    void drawLine(int row, const HelpLine* line);
    std::vector<HelpColour> coloursOf(const HelpLine& line) const;
    void layOut();
    void updateScrollBars();
    int maxX() const;
    int maxY() const;

    LoadedHelp& help_;
    const HelpTopic* topic_;
    const HelpLayout* layout_ = nullptr;  // of topic_ at the area's width
    std::size_t selected_ = 0;            // the chosen reference, when the topic has any
    int x_ = 0;                           // the first column and line shown
    int y_ = 0;
    HelpScrollBar* horizontal_ = nullptr;
    HelpScrollBar* vertical_ = nullptr;
};
