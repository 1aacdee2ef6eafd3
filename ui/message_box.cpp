/*
 * Runs a modal box with one OK button under a fixed title, and returns once it is closed.
 */
#include "ui/message_box.h"

#include <final/final.h>

#include "ui/message_lines.h"
#include "ui/visible_text.h"
#include "ui/window_menu.h"

namespace {

void show(const char* title, const std::string& lines) {
    // Wrapping comes first, as it counts bytes and must see whole UTF-8 characters; visibleLines
    // then converts each finished line for the terminal.
    finalcut::FMessageBox box{finalcut::FString{title},
                              visibleLines(wrapMessageLines(lines)),
                              finalcut::FMessageBox::ButtonType::Ok,
                              finalcut::FMessageBox::ButtonType::Reject,
                              finalcut::FMessageBox::ButtonType::Reject,
                              finalcut::FWidget::getMainWidget()};
    box.setCenterText();
    withoutWindowMenu(box);
    box.exec();
}

}  // namespace

void showError(const std::string& lines) { show("Error", lines); }

void showConfirmation(const std::string& lines) { show("Confirm", lines); }
