#pragma once
// A scroll bar on the help window's frame, drawn in the help window's colours: arrows step,
// the track pages, the thumb can be dragged.

#include <final/final.h>

#include <functional>

class HelpScrollBar final : public finalcut::FWidget {
public:
    HelpScrollBar(finalcut::FWidget* parent, finalcut::Orientation orientation);

    void setPosition(int value, int maximum, int page);
    // Called with the value the operator asks for; the owner clamps it and calls back
    // setPosition.
    void onMove(std::function<void(int)> move) { move_ = std::move(move); }

private:
    void draw() override;
    void onMouseDown(finalcut::FMouseEvent* event) override;
    void onMouseMove(finalcut::FMouseEvent* event) override;
    void onMouseUp(finalcut::FMouseEvent* event) override;

    int along(const finalcut::FMouseEvent& event) const;  // 0-based cell along the bar
    int length() const;
    int thumb() const;
    void ask(int value);

    finalcut::Orientation orientation_;
    std::function<void(int)> move_;
    int value_ = 0;
    int maximum_ = 0;
    int page_ = 1;
    bool dragging_ = false;
};
