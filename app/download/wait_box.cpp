/*
 * Keeps a progress box that the transfer can do without: when it could not be built, progress and
 * stopFollows still store their news and skip the drawing.
 */
#include "app/download/wait_box.h"

#include "ui/console_dialog.h"
#include "ui/exec_dialog.h"

namespace {

constexpr const char* WAIT_TEXT = "   Serial communication...";
constexpr const char* STOP_FOLLOWS_TEXT = "Stop follows the download.";

}  // namespace

WaitBox::~WaitBox() { remove(); }

void WaitBox::show() {
    box_ = buildDialog([this] {
        auto d = std::make_unique<ConsoleDialog>("WAIT", TRect{20, 5, 60, 11});
        text_ = d->addStaticText(WAIT_TEXT, {4, 2, 36, 5});
        text_->setAlignment(finalcut::Align::Center);
        return d;
    });
    if (!box_) return;  // the transfer does not need it
    // A stop announced before the box existed would otherwise stay unseen until the next progress.
    if (stopFollows_) showText();
    box_->showWithoutRunning();
}

void WaitBox::progress(const DownloadProgress& progress) {
    progressLine_ = progressText(progress);
    if (!box_) return;
    showText();
    box_->drawWithoutRunning();
}

void WaitBox::stopFollows() {
    stopFollows_ = true;
    if (!box_) return;
    showText();
    box_->drawWithoutRunning();
}

void WaitBox::showText() {
    text_->setText(std::string(WAIT_TEXT) + "\n" + progressLine_ +
                   (stopFollows_ ? std::string("\n") + STOP_FOLLOWS_TEXT : ""));
}

void WaitBox::remove() {
    // Makes a second call harmless, so the destructor may follow an explicit remove.
    if (!box_) return;
    box_->hide();
    box_.reset();
    // The label went with box_; a kept pointer would dangle.
    text_ = nullptr;
}
