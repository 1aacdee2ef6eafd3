#include "app/files/replace_question.h"

#include <algorithm>

#include "ui/commands.h"
#include "ui/exec_dialog.h"

std::unique_ptr<ConsoleDialog> replaceQuestion(const std::string& what) {
    return buildDialog([&what] {
        // As wide as the line needs, within the 80 columns.
        const int width = std::clamp(int(what.size()) + 8, 40, 78);
        auto dialog = std::make_unique<ConsoleDialog>("Replace File", TRect{0, 5, width, 14});
        dialog->addStaticText(what + "\nReplace it?", {2, 2, width - 2, 4})
            ->setAlignment(finalcut::Align::Center);
        const int middle = width / 2;
        dialog->addButton("~Y~es", {middle - 16, 6, middle - 2, 8}, cmYes);
        auto* no = dialog->addButton("~N~o", {middle + 2, 6, middle + 16, 8}, cmNo);
        // Replacing loses the other file: a hasty Enter must not do it.
        no->setFocus();
        return dialog;
    });
}
