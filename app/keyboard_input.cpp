#include "app/keyboard_input.h"

#include <final/final.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/escape_split.h"
#include "app/key_code_fallbacks.h"

namespace {

using finalcut::FKey;

std::vector<KeyCode> knownCodes;  // the terminal's, in the order the library looks them up
std::vector<std::string> knownSequences;
std::deque<FKey> waitingKeys;  // taken from the library, not yet handed on

// The codes of the terminal's own keys, as the library has them after set-up.
std::vector<KeyCode> terminalKeyCodes() {
    std::vector<KeyCode> known;
    for (const auto& entry : finalcut::FKeyMap::getKeyCapMap())
        if (entry.string && entry.length > 0)
            known.push_back({static_cast<uint32_t>(entry.num), {entry.string, entry.length}});
    for (const auto& entry : finalcut::FKeyMap::getKeyMap())
        if (entry.length > 0)
            known.push_back({static_cast<uint32_t>(entry.num), {entry.string, entry.length}});
    return known;
}

void collectKnownSequences() {
    knownCodes = terminalKeyCodes();
    for (const KeyCode& code : knownCodes) knownSequences.push_back(code.bytes);
}

// The library also knows rxvt's Alt keys, ESC before a key's own sequence, so an Esc
// followed at once by F6 reads as Alt-F6 and the stop is lost. Terminals of this console
// send Alt as a parameter of the sequence; the termcap entries of the terminal stay.
void forgetEscapePrefixedAltKeys() {
    for (auto& entry : finalcut::FKeyMap::getKeyMap())
        if (entry.length >= 2 && entry.string[0] == '\x1b' && entry.string[1] == '\x1b')
            entry.length = 0;
}

// What an xterm and a VT220 send for the keys the console acts on.
const std::vector<KeyCode>& xtermKeyCodes() {
    const auto code = [](FKey key, const char* bytes) {
        return KeyCode{static_cast<uint32_t>(key), bytes};
    };
    static const std::vector<KeyCode> codes = {
        code(FKey::F1, "\x1bOP"),        code(FKey::F1, "\x1b[11~"),
        code(FKey::F2, "\x1bOQ"),        code(FKey::F2, "\x1b[12~"),
        code(FKey::F3, "\x1bOR"),        code(FKey::F3, "\x1b[13~"),
        code(FKey::F4, "\x1bOS"),        code(FKey::F4, "\x1b[14~"),
        code(FKey::F5, "\x1b[15~"),      code(FKey::F6, "\x1b[17~"),
        code(FKey::F7, "\x1b[18~"),      code(FKey::F8, "\x1b[19~"),
        code(FKey::F9, "\x1b[20~"),      code(FKey::F10, "\x1b[21~"),
        code(FKey::Up, "\x1b[A"),        code(FKey::Up, "\x1bOA"),
        code(FKey::Down, "\x1b[B"),      code(FKey::Down, "\x1bOB"),
        code(FKey::Right, "\x1b[C"),     code(FKey::Right, "\x1bOC"),
        code(FKey::Left, "\x1b[D"),      code(FKey::Left, "\x1bOD"),
        code(FKey::Home, "\x1b[H"),      code(FKey::Home, "\x1bOH"),
        code(FKey::Home, "\x1b[1~"),     code(FKey::End, "\x1b[F"),
        code(FKey::End, "\x1bOF"),       code(FKey::End, "\x1b[4~"),
        code(FKey::Del_char, "\x1b[3~"), code(FKey::Page_down, "\x1b[6~"),
    };
    return codes;
}

// Into the entries of the library's own key table that forgetEscapePrefixedAltKeys freed:
// the reader looks the table up at every key, so it takes them from then on.
void acceptXtermKeyCodes() {
    auto& table = finalcut::FKeyMap::getKeyMap();
    auto slot = table.begin();
    for (const KeyCode& code : missingKeyCodes(terminalKeyCodes(), xtermKeyCodes())) {
        slot = std::find_if(slot, table.end(), [](const auto& entry) { return entry.length == 0; });
        if (slot == table.end() || code.bytes.size() >= sizeof slot->string) return;
        slot->num = FKey(code.key);
        std::memcpy(slot->string, code.bytes.c_str(), code.bytes.size() + 1);
        slot->length = code.bytes.size();
    }
}

FKey keyOf(const std::string& bytes) {
    if (bytes == "\x1b") return FKey::Escape;
    for (const KeyCode& code : knownCodes)
        if (code.bytes == bytes) return FKey(code.key);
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
    acceptXtermKeyCodes();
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
