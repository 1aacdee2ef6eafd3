/*
 * Builds the About dialog from the caller's title and a fixed table of lines, then hands it to
 * execDialog. The loop in aboutDialog places whatever the table holds; its rows run from 4 to 13,
 * between the title on row 2 and the button on row 15.
 */
#include "help/about_box.h"

#include "ui/commands.h"
#include "ui/exec_dialog.h"

namespace {

struct AboutLine {
    const char* text;
    TRect bounds;
};

// Every line after the title; the contacts are the team's own placeholders.
const AboutLine ABOUT_LINES[] = {
    {"Version " TORVAN_VERSION, {16, 4, 30, 5}}, {"Stepper Console Team", {8, 5, 38, 6}},
    {"1 Example Road", {9, 7, 30, 8}},           {"Exampletown", {17, 8, 30, 9}},
    {"Phone: +1 555 0100", {7, 10, 35, 11}},     {"Fax:   +1 555 0199", {7, 11, 35, 12}},
    {"console@example.org", {6, 12, 36, 13}},    {"www.example.org", {6, 13, 36, 14}},
};

}  // namespace

std::unique_ptr<ConsoleDialog> aboutDialog(const char* titleText) {
    // The lambda captures the pointer alone, so the title's characters must outlive its run.
    return buildDialog([titleText] {
        auto dialog = std::make_unique<ConsoleDialog>("About", TRect{0, 0, 39, 18});
        dialog->addStaticText(titleText, {11, 2, 30, 3});
        for (const AboutLine& line : ABOUT_LINES) dialog->addStaticText(line.text, line.bounds);
        dialog->addButton("O~K~", {11, 15, 27, 17}, cmOK, true);
        dialog->selectNext();
        return dialog;
    });
}

void showAbout(const char* titleText) { execDialog(aboutDialog(titleText)); }
