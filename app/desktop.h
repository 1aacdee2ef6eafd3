#pragma once
// The desktop: the main widget that dialogs open on, filled with the dark shade block.

#include <final/final.h>

class Desktop final : public finalcut::FWidget {
public:
    explicit Desktop(finalcut::FWidget* parent);

private:
    void draw() override;
};
