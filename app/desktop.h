#pragma once
// The desktop: the main widget that dialogs open on, filled with the dark shade block.

#include <final/final.h>

class FixedLabel;

class Desktop final : public finalcut::FWidget {
public:
    explicit Desktop(finalcut::FWidget* parent);

    // Made smaller while it runs, the layouts no longer fit: the operator is told why, in
    // front of whatever dialog is open.
    void askForRoomWhenSmall();

private:
    void draw() override;

    FixedLabel* sizeNotice_;
};
