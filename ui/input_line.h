#pragma once
// A line edit that, like Turbo Vision's input line, holds its text "selected" when it gets the
// focus: the first character typed replaces the text, while an editing key keeps it.

#include <final/final.h>

#include "ui/typed_replacement.h"

class InputLine final : public finalcut::FLineEdit {
public:
    explicit InputLine(finalcut::FWidget* parent);

private:
    void onFocusIn(finalcut::FFocusEvent* event) override;
    void onKeyPress(finalcut::FKeyEvent* event) override;
    void onMouseDown(finalcut::FMouseEvent* event) override;

    TypedReplacement replacement_;  // the field opens "selected", as after getting the focus
};
