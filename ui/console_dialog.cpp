#include "ui/console_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ui/commands.h"
#include "ui/console_button.h"
#include "ui/hot_key_text.h"
#include "ui/input_line.h"
#include "ui/radio_cluster.h"
#include "ui/visible_text.h"

namespace {

finalcut::FPoint origin(TRect r) { return finalcut::FPoint{r.ax, r.ay}; }

finalcut::FSize size(int width, int height) {
    return finalcut::FSize{std::size_t(width > 0 ? width : 1),
                           std::size_t(height > 0 ? height : 1)};
}

bool isEndingCommand(int command) {
    return command == cmOK || command == cmCancel || command == cmYes || command == cmNo;
}

}  // namespace

ConsoleDialog::ConsoleDialog(const std::string& title, TRect bounds)
    : finalcut::FDialog(visibleText(title), finalcut::FWidget::getMainWidget()), result_(cmCancel) {
    unsetTitlebarButtonVisibility();
    setResizeable(false);
    setMinimizable(false);
    // The title is a row of its own above the frame, so the frame's rows keep their numbers.
    setSize(size(bounds.width(), bounds.height() + 1), false);
}

finalcut::FButton* ConsoleDialog::addButton(const std::string& text, TRect bounds, int command,
                                            bool isDefault) {
    auto* button = new ConsoleButton(finalcut::FString{hotKeyText(text)}, this, arrowsMoveFocus_);
    // One text row plus the button's own shadow fill the two rows of the layout.
    button->setGeometry(origin(bounds), size(bounds.width() - 1, 1));
    button->addCallback("clicked", [this, command] { handleCommand(command); });
    if (isDefault) defaultButton_ = button;
    return button;
}

finalcut::FLineEdit* ConsoleDialog::addBoundLine(TRect bounds, char* text, int length) {
    auto* line = new InputLine(this);
    line->setGeometry(origin(bounds), size(bounds.width(), 1));
    line->setMaxLength(std::size_t(length - 1));
    line->unsetShadow();
    bindings_.push_back({line, text, length, nullptr, nullptr});
    return line;
}

finalcut::FLabel* ConsoleDialog::addLabel(const std::string& text, TRect bounds,
                                          finalcut::FWidget* link) {
    auto* label = new finalcut::FLabel(finalcut::FString{hotKeyText(text)}, this);
    label->setGeometry(origin(bounds), size(bounds.width(), bounds.height()));
    label->setAccelWidget(link);
    return label;
}

finalcut::FLabel* ConsoleDialog::addStaticText(const std::string& text, TRect bounds) {
    // The label takes its first '&' for a hot-key mark; a doubled one shows as itself.
    std::string shown = text;
    if (const auto mark = shown.find('&'); mark != std::string::npos) shown.insert(mark, 1, '&');
    auto* label = new finalcut::FLabel(visibleLines(shown), this);
    label->setGeometry(origin(bounds), size(bounds.width(), bounds.height()));
    return label;
}

RadioCluster* ConsoleDialog::addRadioButtons(TRect bounds, const std::vector<std::string>& items,
                                             uint16_t& field) {
    return bindCluster(new RadioCluster(this, RadioCluster::Kind::Radio, bounds, items), field);
}

RadioCluster* ConsoleDialog::addCheckBoxes(TRect bounds, const std::vector<std::string>& items,
                                           uint16_t& field) {
    return bindCluster(new RadioCluster(this, RadioCluster::Kind::Check, bounds, items), field);
}

RadioCluster* ConsoleDialog::bindCluster(RadioCluster* cluster, uint16_t& field) {
    bindings_.push_back({nullptr, nullptr, 0, cluster, &field});
    return cluster;
}

void ConsoleDialog::addKeyAction(finalcut::FKey key, std::function<void()> action) {
    keyActions_.push_back({key, std::move(action)});
}

void ConsoleDialog::selectNext() { focusFirstChild(); }

void ConsoleDialog::loadFields() {
    for (const auto& binding : bindings_) {
        if (binding.line)
            // A field without its zero byte is cut before its last byte.
            binding.line->setText(finalcut::FString{
                std::string(binding.text, strnlen(binding.text, std::size_t(binding.length - 1)))});
        else
            binding.cluster->setValue(*binding.word);
    }
}

void ConsoleDialog::storeFields() const {
    for (const auto& binding : bindings_) {
        if (binding.line) {
            const std::string text = binding.line->getText().toString();
            const std::size_t kept = std::min(text.size(), std::size_t(binding.length - 1));
            std::memset(binding.text, 0, std::size_t(binding.length));
            std::memcpy(binding.text, text.data(), kept);
        } else {
            *binding.word = binding.cluster->value();
        }
    }
}

int ConsoleDialog::run() {
    result_ = cmCancel;
    centre();
    setModal();
    exec();
    unsetModal();
    return result_;
}

void ConsoleDialog::showWithoutRunning() {
    centre();
    show();
    drawWithoutRunning();
}

void ConsoleDialog::drawWithoutRunning() {
    // The program blocks next, so what was drawn must reach the terminal now.
    redraw();
    forceTerminalUpdate();
}

void ConsoleDialog::setPos(const finalcut::FPoint& pos, bool adjust) {
    // Only the centring places the dialog; a drag on the title bar must not move it.
    if (!placed_) finalcut::FDialog::setPos(pos, adjust);
}

void ConsoleDialog::centre() {
    const auto* desktop = getParentWidget();
    const int x = (int(desktop->getWidth()) - int(getWidth())) / 2 + 1;
    const int y = (int(desktop->getHeight()) - int(getHeight())) / 2 + 1;
    placed_ = false;
    finalcut::FDialog::setPos(finalcut::FPoint{x, y}, false);
    placed_ = true;
}

void ConsoleDialog::handleCommand(int command) {
    if (isEndingCommand(command)) endModal(command);
}

void ConsoleDialog::endModal(int command) {
    result_ = command;
    done(command == cmCancel ? ResultCode::Reject : ResultCode::Accept);
}

void ConsoleDialog::onShow(finalcut::FShowEvent* event) {
    finalcut::FDialog::onShow(event);
    // A dialog that opens while a message box closes is not made the active window by
    // itself, and only the active window's hot keys work.
    activateDialog();
    // The library still holds the widget that took the keys before the dialog opened, and
    // the first key typed would go there instead of to the control in focus.
    finalcut::FApplication::setKeyboardWidget(finalcut::FWidget::getFocusWidget());
}

void ConsoleDialog::onKeyDown(finalcut::FKeyEvent* event) {
    const auto key = event->key();
    for (const auto& keyAction : keyActions_)
        if (keyAction.key == key) {
            event->accept();
            keyAction.action();
            return;
        }
    const bool enter = key == finalcut::FKey::Return || key == finalcut::FKey::Enter;
    const bool onButton =
        dynamic_cast<finalcut::FButton*>(finalcut::FWidget::getFocusWidget()) != nullptr;
    if (enter && defaultButton_ && !onButton) {
        event->accept();
        defaultButton_->setDown();
        defaultButton_->emitCallback("clicked");
        return;
    }
    finalcut::FDialog::onKeyDown(event);
}
