#include "app/download/wait_box.h"

#include "ui/console_dialog.h"
#include "ui/exec_dialog.h"

namespace {

std::unique_ptr<ConsoleDialog> waitDialog() {
    return buildDialog([] {
        auto d = std::make_unique<ConsoleDialog>("WAIT", TRect{20, 5, 60, 10});
        d->addStaticText("   Serial communication...", {4, 2, 36, 4})
            ->setAlignment(finalcut::Align::Center);
        return d;
    });
}

}  // namespace

WaitBox::~WaitBox() { remove(); }

void WaitBox::show() {
    box_ = waitDialog();
    if (!box_) return;  // the transfer does not need it
    box_->showWithoutRunning();
}

void WaitBox::remove() {
    if (!box_) return;
    box_->hide();
    box_.reset();
}
