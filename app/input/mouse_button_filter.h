#pragma once
// Decides which mouse reports reach the program: a press of anything but the left button
// alone does nothing anywhere, so right and middle clicks (and left presses while another
// button is down) are dropped. Works on the terminal's raw reports, free of the screen library.

#include <optional>
#include <string_view>

enum class MouseEncoding { X11, Sgr, Urxvt };

struct MouseReport {
    int code = -1;         // button bits as the terminal sends them; -1: not understood
    bool release = false;  // SGR says so with its final letter
    int x = 0;             // the cell, from 1
    int y = 0;
};

// The encoding of `raw` when it is one whole mouse report.
std::optional<MouseEncoding> mouseEncodingOf(std::string_view raw);
MouseReport parseMouseReport(MouseEncoding encoding, std::string_view raw);
// A press of the left button with no other button down; and a release. Some encodings do
// not name the button in a release, only that every button went up.
bool isLeftPress(const MouseReport& report);
bool isRelease(MouseEncoding encoding, const MouseReport& report);

class MouseButtonFilter {
public:
    using Encoding = MouseEncoding;

    // True when the report at the start of `raw` may go on to the widgets.
    bool pass(Encoding encoding, std::string_view raw);

private:
    enum Button : unsigned { Left = 1, Middle = 2, Right = 4 };
    unsigned held_ = 0;  // buttons the terminal reported down and not yet up
};
