#pragma once
// A one-line label that stays in front of every dialog on the desktop, as the title and the
// port name at the bottom of the screen do, and the notices that must not hide behind one.

#include <final/final.h>

#include <string>

class FixedLabel final : public finalcut::FWindow {
public:
    FixedLabel(finalcut::FWidget* parent, int width);

    void place(int x, int y);  // 1-based cell of the screen
    void setText(const std::string& text);
    void setVisibleText(const finalcut::FString& text);  // made visible already
    // In the colours of a message instead of those of the status line.
    void lookLikeNotice();
    // Under every window instead, for a label that gives way to them.
    void stayBehindWindows();
    // Shown or hidden on the terminal at once, for while the program blocks.
    void showNow();
    void hideNow();

private:
    finalcut::FLabel label_;
};
