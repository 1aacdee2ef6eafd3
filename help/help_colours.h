#pragma once
// The help window's own eight colours, kept apart from the console's theme the way Turbo
// Vision's application palette gives the help window entries of its own.

#include <final/final.h>

enum class HelpColour {
    FramePassive,
    FrameActive,
    FrameIcon,
    ScrollPage,
    ScrollControls,
    Text,
    Reference,
    SelectedReference,
};

struct HelpAttribute {
    finalcut::FColor foreground;
    finalcut::FColor background;
    // On a terminal without colours the black-and-white attributes become these.
    bool reverse = false;
    bool bold = false;
};

HelpAttribute helpAttribute(HelpColour colour);

// Sets the attribute for what the widget prints next.
void useHelpColour(finalcut::FWidget& widget, HelpColour colour);
