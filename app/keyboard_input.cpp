#include "app/keyboard_input.h"

#include <final/final.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/escape_split.h"
#include "app/key_code_fallbacks.h"
#include "app/menus.h"
#include "app/mouse_button_filter.h"
#include "app/mouse_filter.h"
#include "data/visible_characters.h"
#include "manual/jog_moves.h"

namespace {

using finalcut::FKey;

// A whole key or mouse report in the terminal's bytes, or the turn of a Stop already sent.
struct HeldInput {
    std::string bytes;
    bool stopTurn = false;
};

// How long the bytes of one key may lie apart: what a terminal sends for a key comes in one
// write, and an ssh link splits it by a few milliseconds at most; a lone ESC is the Esc key
// once this has passed.
constexpr uint64_t KEY_TIMEOUT_US = 20'000;
// The loop's longest rest when nothing happens; a key, a timer or a signal ends it sooner.
constexpr uint64_t IDLE_WAIT_US = 1'000'000;

// Bounds what is held while one exchange waits; the rest stays with the terminal.
constexpr std::size_t HOLD_LIMIT = 4096;

std::vector<KeyCode> knownCodes;  // the terminal's, in the order the library looks them up
std::vector<std::string> knownSequences;
std::deque<HeldInput> heldInput;  // taken from the terminal or the library, not yet handed on
std::string heldTail;             // the start of a key still on its way
std::optional<std::size_t> stopPressAt;  // a left press on the Stop, in heldInput
std::function<bool(int, int)> stopShownAt;
std::function<void()> stopTurnAction;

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
    if (bytes.size() == 1 && lead < 0xC0) {  // as the library reads a byte that starts no character
        if (lead == 0x7F) return FKey::Backspace;
        if (lead == 0) return FKey::Ctrl_space;
        return FKey(lead);
    }
    return FKey(utf8Character(bytes));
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
    finalcut::FKeyboard::setKeypressTimeout(KEY_TIMEOUT_US);
    finalcut::FKeyboard::setReadBlockingTime(IDLE_WAIT_US);
    forgetEscapePrefixedAltKeys();
    acceptXtermKeyCodes();
    collectKnownSequences();
}

namespace {

bool isStop(const std::string& bytes) { return statusKeyCommand(keyOf(bytes)) == cmStop; }

// Whether this report ends a left click on the Stop: pressed on it and let go on it. The
// press is then at pressAt in heldInput.
bool endsStopClick(const std::string& bytes, std::size_t& pressAt) {
    const auto encoding = mouseEncodingOf(bytes);
    if (!encoding) return false;
    const MouseReport report = parseMouseReport(*encoding, bytes);
    const bool onStop = stopShownAt && stopShownAt(report.x, report.y);
    if (isLeftPress(report)) {
        stopPressAt.reset();
        if (onStop) stopPressAt = heldInput.size();
        return false;
    }
    if (!isRelease(*encoding, report)) return false;
    const bool clicked = stopPressAt && onStop;
    if (clicked) pressAt = *stopPressAt;
    stopPressAt.reset();
    return clicked;
}

// Splits the held bytes into whole inputs; the Stops among them, taken or only counted.
int splitHeld(bool takeStops) {
    int stops = 0;
    std::size_t length = 0;
    while (!heldTail.empty() && (length = inputLength(heldTail, knownSequences)) > 0) {
        HeldInput input{heldTail.substr(0, length)};
        heldTail.erase(0, length);
        std::size_t pressAt = heldInput.size();
        const bool clicked = endsStopClick(input.bytes, pressAt);
        if (clicked || isStop(input.bytes)) {
            ++stops;
            if (takeStops) {
                // The click's press would leave the status line waiting for its release.
                if (clicked) heldInput.erase(heldInput.begin() + long(pressAt));
                input = {"", true};
            }
        }
        heldInput.push_back(std::move(input));
    }
    return stops;
}

// What the terminal has sent by now, without waiting; false when it has closed.
bool readTerminal() {
    const int terminal = finalcut::FTermios::getStdIn();
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return true;
    char bytes[256];
    const std::size_t room = HOLD_LIMIT - std::min(HOLD_LIMIT, heldTail.size());
    const ssize_t n = ::read(terminal, bytes, std::min(room, sizeof bytes));
    if (n <= 0) return false;
    heldTail.append(bytes, std::size_t(n));
    return true;
}

// Takes what the library read but has not made a key of yet, so it keeps its place.
void takeLibraryBuffer() {
    auto& keyboard = finalcut::FKeyboard::getInstance();
    auto& buffer = keyboard.getKeyBuffer();
    const std::size_t length = strnlen(buffer, sizeof buffer);
    if (length == 0) return;
    heldTail.insert(0, buffer, length);
    keyboard.clearKeyBuffer();
}

void passOn(const HeldInput& input) {
    if (input.stopTurn) {
        if (stopTurnAction) stopTurnAction();
    } else if (mouseEncodingOf(input.bytes)) {
        passOnMouseReport(input.bytes);
    } else {
        deliver(keyOf(input.bytes));
    }
}

}  // namespace

bool passOnHeldInput() {
    if (!heldInput.empty() || !heldTail.empty()) {
        // What comes meanwhile waits behind what is held.
        readTerminal();
        splitHeld(false);
        if (heldInput.empty()) {  // a key cut short when the exchange ended
            heldInput.push_back({heldTail});
            heldTail.clear();
        }
    } else {
        auto& keyboard = finalcut::FKeyboard::getInstance();
        auto& buffer = keyboard.getKeyBuffer();
        const auto keys = splitAfterLoneEscape(
            std::string_view(buffer, strnlen(buffer, sizeof buffer)), knownSequences);
        if (!keys) return false;
        keyboard.clearKeyBuffer();
        for (const std::string& bytes : *keys) heldInput.push_back({bytes});
    }
    stopPressAt.reset();
    // One a pass: an Esc that closes a dialog ends its loop before the next key comes.
    const HeldInput next = heldInput.front();
    heldInput.pop_front();
    passOn(next);
    return true;
}

bool consoleHoldsInput() { return !heldInput.empty() || !heldTail.empty(); }

TerminalStopWatcher::TerminalStopWatcher(JogMoves& moves, std::function<bool(int, int)> stopAt,
                                         std::function<void()> turn)
    : moves_(moves) {
    stopShownAt = std::move(stopAt);
    stopTurnAction = std::move(turn);
}

TerminalStopWatcher::~TerminalStopWatcher() {
    stopShownAt = nullptr;
    stopTurnAction = nullptr;
}

int TerminalStopWatcher::descriptor() const { return finalcut::FTermios::getStdIn(); }

int TerminalStopWatcher::takeInput(bool takeStops) {
    takeLibraryBuffer();
    if (heldTail.size() >= HOLD_LIMIT || !readTerminal()) return -1;
    return splitHeld(takeStops);
}

void TerminalStopWatcher::sendStop() { moves_.stopAhead(); }
