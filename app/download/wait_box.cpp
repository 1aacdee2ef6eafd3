#include "app/download/wait_box.h"

#include "app/console_app.h"
#include "app/ui/console_dialog.h"
#include "app/ui/exec_dialog.h"

namespace {

std::unique_ptr<ConsoleDialog> waitDialog() {
    return buildDialog([] {
        auto d = std::make_unique<ConsoleDialog>("WAIT", TRect{20, 5, 60, 10});
        d->addStaticText("   Serial communication...", {4, 2, 36, 4})->setAlignment(finalcut::Align::Center);
        return d;
    });
}

// A dialog that is run centres itself; this one is only shown.
void centreOnDesktop(ConsoleDialog& dialog) {
    const finalcut::FWidget* desktop = dialog.getParentWidget();
    const int x = (int(desktop->getWidth()) - int(dialog.getWidth())) / 2 + 1;
    const int y = (int(desktop->getHeight()) - int(dialog.getHeight())) / 2 + 1;
    dialog.setPos(finalcut::FPoint{x, y}, false);
}

}  // namespace

WaitBox::WaitBox() = default;

WaitBox::~WaitBox() { remove(); }

void WaitBox::show() {
    box_ = waitDialog();
    if (!box_) return;  // the transfer does not need it
    centreOnDesktop(*box_);
    box_->show();
    TConsoleApp::instance().updateScreen();
}

void WaitBox::remove() {
    if (!box_) return;
    box_->hide();
    box_.reset();
}
