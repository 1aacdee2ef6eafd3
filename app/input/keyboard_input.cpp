#include "app/input/keyboard_input.h"

#include <final/final.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/input/escape_split.h"
#include "app/input/key_code_fallbacks.h"
#include "app/input/mouse_button_filter.h"
#include "app/menus.h"
#include "manual/jog_moves.h"

namespace {

using finalcut::FKey;

// How long the bytes of one key may lie apart: what a terminal sends for a key comes in one
// write, and an ssh link splits it by a few milliseconds at most; a lone ESC is the Esc key
// once this has passed.
constexpr uint64_t KEY_TIMEOUT_US = 20'000;
// The loop's longest rest when nothing happens; a key, a timer or a signal ends it sooner.
constexpr uint64_t IDLE_WAIT_US = 1'000'000;

// How long after a lone Esc a letter still counts as Alt with it, at the top level.
constexpr auto ESCAPE_PREFIX_TIME = std::chrono::milliseconds(1500);

// Bounds what is held while one exchange waits; the rest stays with the terminal.
constexpr std::size_t HOLD_LIMIT = 4096;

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

bool libraryHoldsBytes() {
    const auto& buffer = finalcut::FKeyboard::getInstance().getKeyBuffer();
    return buffer[0] != '\0';
}

// The library's reader takes a lone ESC for the Esc key only at its key time-out, and then
// sends it as a key press alone to the widget with the focus; by then it would have read
// what came after it as part of the key. A held Esc goes on at once, as the reader would
// send it.
void passOnEscape() {
    using finalcut::FWidget;
    FWidget* receiver = FWidget::getFocusWidget();
    if (!receiver) receiver = FWidget::getMainWidget();
    if (!receiver) return;
    finalcut::FKeyEvent press(finalcut::Event::KeyPress, FKey::Escape);
    finalcut::FApplication::sendEvent(receiver, &press);
}

// Hands held bytes to the library's own reader, as though the terminal had just sent them:
// its key table and the Linux console's key correction, UTF-8, Ctrl-L's redraw, the
// Meta-1..9 dialog switch, the accelerators, and the mouse filter for a mouse report. The
// reader reads the terminal's descriptor: for this one read, a pipe holding the bytes takes
// its place (so the Linux console's correction finds no Shift, Ctrl or Alt down: those it
// asks the terminal about as it reads, long after a held key was pressed). What the reader
// keeps as a key not yet whole, it resolves at its key time-out, as it does any key.
void replay(const std::string& bytes) {
    const int terminal = finalcut::FTermios::getStdIn();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const bool written = ::write(ends[1], bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(ends[1]);
    const int kept = fcntl(terminal, F_DUPFD_CLOEXEC, 0);
    if (!written || kept < 0 || dup2(ends[0], terminal) < 0) {
        close(ends[0]);
        if (kept >= 0) close(kept);
        return;
    }
    close(ends[0]);
    auto& keyboard = finalcut::FKeyboard::getInstance();
    keyboard.fetchKeyCode();
    dup2(kept, terminal);
    close(kept);
    keyboard.processQueuedInput();
}

}  // namespace

void installKeyboardInput() {
    finalcut::FKeyboard::setKeypressTimeout(KEY_TIMEOUT_US);
    finalcut::FKeyboard::setReadBlockingTime(IDLE_WAIT_US);
    forgetEscapePrefixedAltKeys();
    acceptXtermKeyCodes();
}

TerminalStopWatcher::TerminalStopWatcher(JogMoves& moves, std::function<bool(int, int)> stopAt,
                                         std::function<void()> turn)
    : moves_(moves),
      stopShownAt_(std::move(stopAt)),
      stopTurnAction_(std::move(turn)),
      knownCodes_(terminalKeyCodes()) {
    for (const KeyCode& code : knownCodes_) knownSequences_.push_back(code.bytes);
    // The library's reader sends a lone Esc itself at its key time-out; noted on the way.
    finalcut::FKeyboard::getInstance().setEscPressedCommand(
        finalcut::FKeyboardCommand([this] { sendLoneEscape(); }));
}

TerminalStopWatcher::~TerminalStopWatcher() {
    finalcut::FKeyboard::getInstance().setEscPressedCommand(finalcut::FKeyboardCommand([] {
        finalcut::FKeyEvent press(finalcut::Event::KeyPress, FKey::Escape);
        finalcut::FApplication::sendEvent(finalcut::FApplication::getKeyboardWidget(), &press);
    }));
}

// As the library sends it: to the widget that takes the keys.
void TerminalStopWatcher::sendLoneEscape() {
    loneEscapeAt_ = std::chrono::steady_clock::now();
    finalcut::FKeyEvent press(finalcut::Event::KeyPress, FKey::Escape);
    finalcut::FApplication::sendEvent(finalcut::FApplication::getKeyboardWidget(), &press);
}

// The key the terminal's table gives these bytes, if any: enough to find the Stops among
// what is held, before the library's reader sees it.
bool TerminalStopWatcher::isStop(const std::string& bytes) const {
    for (const KeyCode& code : knownCodes_)
        if (code.bytes == bytes) return statusKeyCommand(FKey(code.key)) == cmStop;
    return false;
}

// Whether this report ends a left click on the Stop: pressed on it and let go on it. The
// press is then at pressAt in held_.
bool TerminalStopWatcher::endsStopClick(const std::string& bytes, std::size_t& pressAt) {
    const auto encoding = mouseEncodingOf(bytes);
    if (!encoding) return false;
    const MouseReport report = parseMouseReport(*encoding, bytes);
    const bool onStop = stopShownAt_ && stopShownAt_(report.x, report.y);
    if (isLeftPress(report)) {
        stopPressAt_.reset();
        if (onStop) stopPressAt_ = held_.size();
        return false;
    }
    if (!isRelease(*encoding, report)) return false;
    const bool clicked = stopPressAt_ && onStop;
    if (clicked) pressAt = *stopPressAt_;
    stopPressAt_.reset();
    return clicked;
}

// Splits the held bytes into whole inputs; the Stops among them, taken or only counted.
int TerminalStopWatcher::splitHeld(bool takeStops) {
    int stops = 0;
    std::size_t length = 0;
    while (!tail_.empty() && (length = inputLength(tail_, knownSequences_)) > 0) {
        Held input{tail_.substr(0, length)};
        tail_.erase(0, length);
        std::size_t pressAt = held_.size();
        const bool clicked = endsStopClick(input.bytes, pressAt);
        if (clicked || isStop(input.bytes)) {
            ++stops;
            if (takeStops) {
                // The click's press would leave the status line waiting for its release.
                if (clicked) held_.erase(held_.begin() + long(pressAt));
                input = {"", true};
            }
        }
        held_.push_back(std::move(input));
    }
    return stops;
}

// What the terminal has sent by now, without waiting; false when it has closed.
bool TerminalStopWatcher::readTerminal() {
    const int terminal = finalcut::FTermios::getStdIn();
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return true;
    char bytes[256];
    const std::size_t room = HOLD_LIMIT - std::min(HOLD_LIMIT, tail_.size());
    const ssize_t n = ::read(terminal, bytes, std::min(room, sizeof bytes));
    if (n <= 0) return false;
    tail_.append(bytes, std::size_t(n));
    return true;
}

// Takes what the library read but has not made a key of yet, so it keeps its place.
void TerminalStopWatcher::takeLibraryBuffer() {
    auto& keyboard = finalcut::FKeyboard::getInstance();
    auto& buffer = keyboard.getKeyBuffer();
    const std::size_t length = strnlen(buffer, sizeof buffer);
    if (length == 0) return;
    tail_.insert(0, buffer, length);
    keyboard.clearKeyBuffer();
}

void TerminalStopWatcher::passOn(const Held& input) {
    if (input.stopTurn) {
        if (stopTurnAction_) stopTurnAction_();
    } else if (input.bytes == "\x1b") {
        loneEscapeAt_ = std::chrono::steady_clock::now();
        passOnEscape();
    } else {
        loneEscapeAt_.reset();
        replay(input.bytes);
    }
}

bool TerminalStopWatcher::passOnHeldInput() {
    if (!held_.empty() || !tail_.empty()) {
        // A key the reader keeps from the last one, until its key time-out.
        if (libraryHoldsBytes()) return false;
        // What comes meanwhile waits behind what is held.
        readTerminal();
        splitHeld(false);
        if (held_.empty()) {  // a key cut short when the exchange ended
            held_.push_back({tail_});
            tail_.clear();
        }
    } else {
        auto& keyboard = finalcut::FKeyboard::getInstance();
        auto& buffer = keyboard.getKeyBuffer();
        const auto keys = splitAfterLoneEscape(
            std::string_view(buffer, strnlen(buffer, sizeof buffer)), knownSequences_);
        if (!keys) return false;
        keyboard.clearKeyBuffer();
        for (const std::string& bytes : *keys) held_.push_back({bytes});
    }
    stopPressAt_.reset();
    // One a pass: an Esc that closes a dialog ends its loop before the next key comes.
    const Held next = held_.front();
    held_.pop_front();
    passOn(next);
    return true;
}

bool TerminalStopWatcher::holdsInput() const {
    return (!held_.empty() || !tail_.empty()) && !libraryHoldsBytes();
}

void TerminalStopWatcher::holdInstead(const std::string& bytes) { held_.push_back({bytes}); }

bool TerminalStopWatcher::escapeCameJustBefore() {
    const bool came =
        loneEscapeAt_ && std::chrono::steady_clock::now() - *loneEscapeAt_ <= ESCAPE_PREFIX_TIME;
    loneEscapeAt_.reset();
    return came;
}

int TerminalStopWatcher::descriptor() const { return finalcut::FTermios::getStdIn(); }

int TerminalStopWatcher::takeInput(bool takeStops) {
    takeLibraryBuffer();
    if (tail_.size() >= HOLD_LIMIT || !readTerminal()) return -1;
    const int stops = splitHeld(takeStops);
    if (!takeStops) stopsKept_ += stops;
    return stops;
}

void TerminalStopWatcher::stopSent(StopPlace place) { moves_.stopSentAhead(place); }

bool TerminalStopWatcher::takeKeptStop() {
    if (stopsKept_ == 0) return false;
    --stopsKept_;
    return true;
}
