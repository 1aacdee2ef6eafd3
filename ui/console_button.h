#pragma once
// A dialog's button. The arrow keys move the focus to the next or previous control, unless
// the dialog gives them a meaning of its own: then they leave the focus where it is.

#include <final/final.h>

class ConsoleButton final : public finalcut::FButton {
public:
    ConsoleButton(finalcut::FString label, finalcut::FWidget* dialog, const bool& arrowsMoveFocus);

private:
    void onKeyPress(finalcut::FKeyEvent* event) override;

    const bool& arrowsMoveFocus_;
};
