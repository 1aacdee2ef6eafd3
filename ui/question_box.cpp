/*
 * Builds a Yes/No dialog sized to its text but does not run it; the result is null when memory
 * runs out.
 */
#include "ui/question_box.h"

#include <algorithm>
#include <sstream>

#include "ui/commands.h"
#include "ui/exec_dialog.h"

std::unique_ptr<ConsoleDialog> questionBox(const std::string& title, const std::string& lines) {
    return buildDialog([&title, &lines] {
        int longest = 0;
        int count = 0;
        std::istringstream text(lines);
        // A final '\n' adds no line here, and empty text counts none.
        for (std::string line; std::getline(text, line); ++count)
            longest = std::max(longest, int(line.size()));
        // As wide as the lines need, within the 80 columns.
        const int width = std::clamp(longest + 8, 40, 78);
        // Two lines, the longer of 50 bytes, give width 58 and height 9, with the buttons on rows
        // 6 to 8.
        auto dialog = std::make_unique<ConsoleDialog>(title, TRect{0, 5, width, 12 + count});
        dialog->addStaticText(lines, {2, 2, width - 2, 2 + count})
            ->setAlignment(finalcut::Align::Center);
        const int middle = width / 2;
        const int buttons = 4 + count;
        dialog->addButton("~Y~es", {middle - 16, buttons, middle - 2, buttons + 2}, cmYes);
        dialog->addButton("~N~o", {middle + 2, buttons, middle + 16, buttons + 2}, cmNo)
            ->setFocus();
        return dialog;
    });
}
