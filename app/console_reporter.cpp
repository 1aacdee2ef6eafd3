/*
 * Shows an exchange's errors and confirmations as message boxes, and a one-line notice while a
 * reply is overdue. notice_ doubles as the state of the wait. While it is set
 * waitingForController() returns at once, and while it is empty waitOver() does, so a repeated
 * call of either changes nothing.
 */
#include "app/console_reporter.h"

#include "app/fixed_label.h"
#include "app/title_row.h"
#include "ui/message_box.h"

namespace {

constexpr char WAITING_TEXT[] = " Waiting for the controller... ";

}  // namespace

ConsoleReporter::ConsoleReporter() = default;

ConsoleReporter::~ConsoleReporter() = default;

void ConsoleReporter::error(const std::string& lines) {
    if (errorListener_) errorListener_(lines);
    showError(lines);
}

void ConsoleReporter::setErrorListener(std::function<void(const std::string&)> listener) {
    errorListener_ = std::move(listener);
}

void ConsoleReporter::confirmation(const std::string& lines) { showConfirmation(lines); }

void ConsoleReporter::waitingForController() {
    auto* desktop = finalcut::FWidget::getMainWidget();
    if (!desktop || notice_) return;
    if (row_) row_->lend();
    // Less one for the terminating zero that sizeof counts.
    const int width = int(sizeof WAITING_TEXT) - 1;
    notice_ = std::make_unique<FixedLabel>(desktop, width);
    notice_->lookLikeNotice();
    notice_->setText(WAITING_TEXT);
    // On the row of the title and the port, between them: no dialog's content is covered.
    const int row = int(desktop->getDesktopHeight()) - 3;
    // On 80 columns the 31 characters start at column (80 - 31) / 2 + 1 = 25.
    notice_->place((int(desktop->getDesktopWidth()) - width) / 2 + 1, row);
    notice_->showNow();
}

void ConsoleReporter::waitOver() {
    if (!notice_) return;
    notice_->hideNow();
    notice_.reset();
    if (row_) row_->giveBack();
}

void ConsoleReporter::shareRow(TitleRow* row) { row_ = row; }
