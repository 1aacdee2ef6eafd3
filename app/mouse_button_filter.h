#pragma once
// Decides which mouse reports reach the program: a press of anything but the left button
// alone does nothing anywhere, so right and middle clicks (and left presses while another
// button is down) are dropped. Works on the terminal's raw reports, free of the screen library.

#include <string_view>

class MouseButtonFilter {
public:
    enum class Encoding { X11, Sgr, Urxvt };

    // True when the report at the start of `raw` may go on to the widgets.
    bool pass(Encoding encoding, std::string_view raw);

private:
    enum Button : unsigned { Left = 1, Middle = 2, Right = 4 };
    unsigned held_ = 0;  // buttons the terminal reported down and not yet up
};
