#pragma once
// A one-line label that stays in front of every dialog on the desktop, as the title and the
// port name at the bottom of the screen do.

#include <final/final.h>

#include <string>

class FixedLabel final : public finalcut::FWindow {
public:
    FixedLabel(finalcut::FWidget* parent, int width);

    void place(int x, int y);  // 1-based cell of the screen
    void setText(const std::string& text);

private:
    finalcut::FLabel label_;
};
