#pragma once
// A cluster of radio buttons or check boxes that behaves like Turbo Vision's: its value is
// one 16-bit word and the arrow keys step the selection through its items. Items that do
// not fit the cluster's columns are hidden, and no key chooses them.

#include <final/final.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/trect.h"

class RadioCluster final : public finalcut::FButtonGroup {
public:
    enum class Kind { Radio, Check };

    RadioCluster(finalcut::FWidget* parent, Kind kind, TRect bounds,
                 const std::vector<std::string>& items);

    uint16_t value() const;  // radio: index of the chosen item; check: one bit per box
    void setValue(uint16_t value);
    void focusSelection();     // the focus goes to the chosen item, as in Turbo Vision
    void step(int delta);      // move the selection, wrapping around the items shown
    void leave(bool forward);  // Tab and Shift-Tab go to the next control, not the next item

private:
    void onFocusIn(finalcut::FFocusEvent* event) override;
    int focusedIndex() const;  // -1 when the focus is elsewhere

    Kind kind_;
    std::vector<finalcut::FToggleButton*> buttons_;
};
