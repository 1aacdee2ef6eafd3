/*
 * Puts a button filter between the keyboard reader and the library's mouse handling. The key just
 * recognised tells the report's encoding; the filter then judges the raw bytes at the start of the
 * key buffer. A rejected report is cut out of the buffer here, while an accepted one goes to the
 * mouse control, which turns it into an event.
 */
#include "app/mouse_filter.h"

#include <final/final.h>

#include <cstring>

#include "app/mouse_button_filter.h"

namespace {

// Length of the report at the start of the key buffer, as the library would take it out.
std::size_t reportLength(MouseButtonFilter::Encoding encoding, const char* buffer,
                         std::size_t size) {
    // Fixed length, because a coordinate byte may itself be 'M': column 45 is sent as 45 + 32 =
    // 77.
    if (encoding == MouseButtonFilter::Encoding::X11) return std::min<std::size_t>(6, size);
    const std::size_t from = encoding == MouseButtonFilter::Encoding::Sgr ? 3 : 2;
    for (std::size_t i = from; i < size && buffer[i]; ++i)
        if (buffer[i] == 'M' || buffer[i] == 'm') return i + 1;
    return strnlen(buffer, size);
}

void dropReport(MouseButtonFilter::Encoding encoding, char* buffer, std::size_t size) {
    const std::size_t length = reportLength(encoding, buffer, size);
    // Input behind the report moves to the front and stays; the zeroed tail keeps the buffer's
    // text terminated.
    std::memmove(buffer, buffer + length, size - length);
    std::memset(buffer + size - length, 0, length);
}

}  // namespace

void installMouseFilter() {
    using finalcut::FKey;
    using finalcut::FMouse;
    // Static, since the held buttons must be remembered from one report to the next and the lambda
    // captures nothing.
    static MouseButtonFilter filter;
    finalcut::FKeyboard::getInstance().setMouseTrackingCommand(finalcut::FKeyboardCommand([] {
        auto& keyboard = finalcut::FKeyboard::getInstance();
        auto& mouse = finalcut::FMouseControl::getInstance();
        auto& buffer = keyboard.getKeyBuffer();
        const FKey key = keyboard.getKey();
        FMouse::MouseType type;
        MouseButtonFilter::Encoding encoding;
        if (key == FKey::X11mouse) {
            type = FMouse::MouseType::X11;
            encoding = MouseButtonFilter::Encoding::X11;
        } else if (key == FKey::Extended_mouse) {
            type = FMouse::MouseType::Sgr;
            encoding = MouseButtonFilter::Encoding::Sgr;
        } else if (key == FKey::Urxvt_mouse) {
            type = FMouse::MouseType::Urxvt;
            encoding = MouseButtonFilter::Encoding::Urxvt;
        } else {
            return;
        }
        if (!filter.pass(encoding, std::string_view(buffer, strnlen(buffer, sizeof buffer)))) {
            dropReport(encoding, buffer, sizeof buffer);
            return;
        }
        // What the library does with a report, through its public interface.
        mouse.setRawData(type, buffer);
        if (!mouse.hasData()) return;
        mouse.processEvent(keyboard.getKeyPressedTime());
        mouse.clearEvent();
    }));
}
