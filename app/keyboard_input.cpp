#include "app/keyboard_input.h"

#include <final/final.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/escape_split.h"

namespace {

using finalcut::FKey;

std::vector<std::string> knownSequences;
std::deque<FKey> waitingKeys;  // taken from the library, not yet handed on

// The sequences of the terminal's own keys, as the library has them after set-up.
void collectKnownSequences() {
    for (const auto& entry : finalcut::FKeyMap::getKeyCapMap())
        if (entry.string && entry.length > 0)
            knownSequences.emplace_back(entry.string, entry.length);
    for (const auto& entry : finalcut::FKeyMap::getKeyMap())
        if (entry.length > 0) knownSequences.emplace_back(entry.string, entry.length);
}

// The library also knows rxvt's Alt keys, ESC before a key's own sequence, so an Esc
// followed at once by F6 reads as Alt-F6 and the stop is lost. Terminals of this console
// send Alt as a parameter of the sequence; the termcap entries of the terminal stay.
void forgetEscapePrefixedAltKeys() {
    for (auto& entry : finalcut::FKeyMap::getKeyMap())
        if (entry.length >= 2 && entry.string[0] == '\x1b' && entry.string[1] == '\x1b')
            entry.length = 0;
}

FKey keyOf(const std::string& bytes) {
    if (bytes == "\x1b") return FKey::Escape;
    for (const auto& entry : finalcut::FKeyMap::getKeyCapMap())
        if (entry.string && bytes == std::string(entry.string, entry.length)) return entry.num;
    for (const auto& entry : finalcut::FKeyMap::getKeyMap())
        if (entry.length > 0 && bytes == std::string(entry.string, entry.length)) return entry.num;
    if (bytes[0] == '\x1b') return FKey::None;  // a sequence of no key the library knows
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
        if (lead == 0x7F) return FKey::Backspace;
        if (lead == 0) return FKey::Ctrl_space;
        return FKey(lead);
    }
    uint32_t code = lead & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return FKey(code);
}

bool sendKey(finalcut::Event type, FKey key, finalcut::FWidget* receiver) {
    finalcut::FKeyEvent event(type, key);
    finalcut::FApplication::sendEvent(receiver, &event);
    return event.isAccepted();
}

bool sendAccelerator(FKey key, const finalcut::FWidget* owner) {
    if (!owner) return false;
    for (const auto& accelerator : owner->getAcceleratorList()) {
        if (accelerator.key != key) continue;
        finalcut::FAccelEvent event(finalcut::Event::Accelerator,
                                    finalcut::FWidget::getFocusWidget());
        finalcut::FApplication::sendEvent(accelerator.object, &event);
        return event.isAccepted();
    }
    return false;
}

// The way the library hands on a key it has read, through its public interface.
void deliver(FKey key) {
    using finalcut::Event;
    using finalcut::FWidget;
    FWidget* receiver = FWidget::getFocusWidget();
    if (!receiver) receiver = FWidget::getMainWidget();
    if (!receiver || key == FKey::None) return;
    if (key == FKey::Escape) {  // the library sends Esc as a key press alone
        sendKey(Event::KeyPress, key, receiver);
        return;
    }
    const bool down = sendKey(Event::KeyDown, key, receiver);
    const bool press = sendKey(Event::KeyPress, key, receiver);
    if (!down && !press && !FWidget::getOpenMenu() &&
        !sendAccelerator(key, FWidget::getActiveWindow())) {
        if (FWidget* root = receiver->getRootWidget()) sendAccelerator(key, root);
    }
    sendKey(Event::KeyUp, key, receiver);
}

}  // namespace

void installKeyboardInput() {
    // The library first probes the terminal with a zero time-out and then waits with the
    // descriptor set that probe has emptied: the wait watches nothing, so every key sits
    // out the rest of a 100 ms beat. Without the probe it waits on the terminal itself and
    // wakes with the key, at no extra wake-ups.
    finalcut::FKeyboard::setNonBlockingInputSupport(false);
    forgetEscapePrefixedAltKeys();
    collectKnownSequences();
}

bool passOnKeysAfterEscape() {
    if (waitingKeys.empty()) {
        auto& keyboard = finalcut::FKeyboard::getInstance();
        auto& buffer = keyboard.getKeyBuffer();
        const auto keys = splitAfterLoneEscape(
            std::string_view(buffer, strnlen(buffer, sizeof buffer)), knownSequences);
        if (!keys) return false;
        keyboard.clearKeyBuffer();
        for (const std::string& bytes : *keys) waitingKeys.push_back(keyOf(bytes));
    }
    // One key a pass: an Esc that closes a dialog ends its loop before the next key comes.
    const FKey key = waitingKeys.front();
    waitingKeys.pop_front();
    deliver(key);
    return true;
}
