#include "app/download/wait_box.h"

#include "ui/console_dialog.h"
#include "ui/exec_dialog.h"

namespace {

constexpr const char* WAIT_TEXT = "   Serial communication...";

}  // namespace

WaitBox::~WaitBox() { remove(); }

void WaitBox::show() {
    box_ = buildDialog([this] {
        auto d = std::make_unique<ConsoleDialog>("WAIT", TRect{20, 5, 60, 10});
        text_ = d->addStaticText(WAIT_TEXT, {4, 2, 36, 4});
        text_->setAlignment(finalcut::Align::Center);
        return d;
    });
    if (!box_) return;  // the transfer does not need it
    box_->showWithoutRunning();
}

void WaitBox::progress(const DownloadProgress& progress) {
    if (!box_) return;
    text_->setText(std::string(WAIT_TEXT) + "\n" + progressText(progress));
    box_->drawWithoutRunning();
}

void WaitBox::remove() {
    if (!box_) return;
    box_->hide();
    box_.reset();
    text_ = nullptr;
}
