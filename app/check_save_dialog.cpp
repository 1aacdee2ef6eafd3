/*
 * Builds the question box without running it: the caller executes it and acts on the command it
 * ends with, where Yes and No are separate from a cancel.
 */
#include "app/check_save_dialog.h"

#include "ui/commands.h"
#include "ui/exec_dialog.h"

std::unique_ptr<ConsoleDialog> checkSaveDialog() {
    return buildDialog([] {
        auto dialog = std::make_unique<ConsoleDialog>("Check Save", TRect{20, 5, 60, 14});
        dialog->addStaticText("Edited file not saved!\nSave?", {4, 2, 36, 4})
            ->setAlignment(finalcut::Align::Center);
        dialog->addButton("~Y~es", {2, 6, 17, 8}, cmYes);
        dialog->addButton("~N~o", {23, 6, 37, 8}, cmNo);
        dialog->selectNext();
        return dialog;
    });
}
