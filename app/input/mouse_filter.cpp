#include "app/input/mouse_filter.h"

#include <final/final.h>

#include <cstring>
#include <string_view>

#include "app/input/mouse_button_filter.h"

namespace {

// Length of the report at the start of the key buffer, as the library would take it out.
std::size_t reportLength(MouseButtonFilter::Encoding encoding, const char* buffer,
                         std::size_t size) {
    if (encoding == MouseButtonFilter::Encoding::X11) return std::min<std::size_t>(6, size);
    const std::size_t from = encoding == MouseButtonFilter::Encoding::Sgr ? 3 : 2;
    for (std::size_t i = from; i < size && buffer[i]; ++i)
        if (buffer[i] == 'M' || buffer[i] == 'm') return i + 1;
    return strnlen(buffer, size);
}

void dropReport(MouseButtonFilter::Encoding encoding, char* buffer, std::size_t size) {
    const std::size_t length = reportLength(encoding, buffer, size);
    std::memmove(buffer, buffer + length, size - length);
    std::memset(buffer + size - length, 0, length);
}

// The uppermost modal dialog on the screen: the one whose loop runs.
const finalcut::FDialog* runningDialog() {
    const auto* windows = finalcut::FVTerm::getWindowList();
    if (!windows) return nullptr;
    for (auto window = windows->crbegin(); window != windows->crend(); ++window) {
        const auto* dialog = dynamic_cast<const finalcut::FDialog*>(*window);
        if (dialog && dialog->isModal() && !dialog->isWindowHidden()) return dialog;
    }
    return nullptr;
}

// The library lets the mouse reach every modal window, also one below the modal box that
// runs: a press there raises that window over the box, and its keys can then end the box's
// loop. The box is then deleted while not the active window, and the library goes on to its
// focus, a button already gone. Of the modal dialogs only the running one takes the mouse.
bool landsBelowTheRunningDialog(MouseButtonFilter::Encoding encoding, std::string_view raw) {
    const MouseReport report = parseMouseReport(encoding, raw);
    if (report.code < 0 || isRelease(encoding, report)) return false;
    const auto* dialog = dynamic_cast<const finalcut::FDialog*>(
        finalcut::FWindow::getWindowWidgetAt(report.x, report.y));
    return dialog && dialog->isModal() && dialog != runningDialog();
}

// What the library does with the report at the start of buffer, through its public
// interface, once the filter has let it pass.
void takeMouseReport(MouseButtonFilter::Encoding encoding, finalcut::FKeyboard::keybuffer& buffer,
                     const TimeValue& time) {
    using finalcut::FMouse;
    static MouseButtonFilter filter;
    const std::string_view raw(buffer, strnlen(buffer, sizeof buffer));
    if (!filter.pass(encoding, raw) || landsBelowTheRunningDialog(encoding, raw)) {
        dropReport(encoding, buffer, sizeof buffer);
        return;
    }
    const FMouse::MouseType type =
        encoding == MouseButtonFilter::Encoding::X11   ? FMouse::MouseType::X11
        : encoding == MouseButtonFilter::Encoding::Sgr ? FMouse::MouseType::Sgr
                                                       : FMouse::MouseType::Urxvt;
    auto& mouse = finalcut::FMouseControl::getInstance();
    mouse.setRawData(type, buffer);
    if (!mouse.hasData()) return;
    mouse.processEvent(time);
    mouse.clearEvent();
}

}  // namespace

void installMouseFilter() {
    using finalcut::FKey;
    finalcut::FKeyboard::getInstance().setMouseTrackingCommand(finalcut::FKeyboardCommand([] {
        auto& keyboard = finalcut::FKeyboard::getInstance();
        const FKey key = keyboard.getKey();
        MouseButtonFilter::Encoding encoding;
        if (key == FKey::X11mouse) {
            encoding = MouseButtonFilter::Encoding::X11;
        } else if (key == FKey::Extended_mouse) {
            encoding = MouseButtonFilter::Encoding::Sgr;
        } else if (key == FKey::Urxvt_mouse) {
            encoding = MouseButtonFilter::Encoding::Urxvt;
        } else {
            return;
        }
        takeMouseReport(encoding, keyboard.getKeyBuffer(), keyboard.getKeyPressedTime());
    }));
}
