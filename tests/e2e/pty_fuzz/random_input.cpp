/*
 * Draws one input at a time from the generator, sends it to the console and returns a short text
 * naming what was sent. sendRandomInput makes a weighted draw that chooses a sender, and that
 * sender makes its own draws for the details. Numbers come from below, on which chance and pick
 * rest, so the generator is the one state they share. Adding, dropping or reordering a draw
 * changes the inputs that follow, and with them what a known seed gives. Bytes that may not print
 * are logged in hex.
 */
#include "pty_fuzz/random_input.h"

#include <array>
#include <cstdio>

namespace e2e {

namespace {

// limit must be at least 1: the result runs from 0 to limit - 1, and the distribution is undefined
// when its upper end lies below its lower one.
int below(Random& random, int limit) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, limit - 1)(random));
}

bool chance(Random& random, int percent) { return below(random, 100) < percent; }

// Gives a reference into items, so a caller passing a temporary array must copy the element within
// the same statement, as sendMouse does with its button.
template <typename T, std::size_t N>
const T& pick(Random& random, const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(below(random, static_cast<int>(N)))];
}

struct NamedKey {
    Key key;
    const char* name;
};

// The size must match the number of entries: a spare one would be zero filled, and sendKey would
// append its null name to a string.
constexpr std::array<NamedKey, 26> KEYS{{
    {Key::F1, "F1"},       {Key::F2, "F2"},      {Key::F3, "F3"},       {Key::F4, "F4"},
    {Key::F5, "F5"},       {Key::F6, "F6"},      {Key::F7, "F7"},       {Key::F8, "F8"},
    {Key::F9, "F9"},       {Key::F10, "F10"},    {Key::F11, "F11"},     {Key::F12, "F12"},
    {Key::Enter, "Enter"}, {Key::Tab, "Tab"},    {Key::Escape, "Esc"},  {Key::Backspace, "BS"},
    {Key::Up, "Up"},       {Key::Down, "Down"},  {Key::Left, "Left"},   {Key::Right, "Right"},
    {Key::Home, "Home"},   {Key::End, "End"},    {Key::PageUp, "PgUp"}, {Key::PageDown, "PgDn"},
    {Key::Insert, "Ins"},  {Key::Delete, "Del"},
}};

// The menus' and dialogs' hot keys come up far more often than chance would give them;
// those of Quit only by chance, or most rounds would be short.
constexpr std::array<char, 22> HOT_LETTERS{'f', 'c', 's', 'h', 'l', 'n', 'o', 'a', 'd', 'm', 'p',
                                           'y', 'e', 'r', 't', 'u', 'g', 'k', 'v', 'b', 'i', 'w'};

// What a terminal may send that is no UTF-8 character: a surrogate, overlong forms, a code
// beyond Unicode, a lead byte that leads nothing.
const std::array<std::string, 6> ILL_FORMED{"\xED\xA0\x80", "\xED\xBF\xBF",     "\xC0\xAF",
                                            "\xE0\x80\x9B", "\xF4\x90\x80\x80", "\xF8\x88"};

std::string hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    // Read as unsigned: a negative char would widen to int and print as eight digits, where the
    // byte 0xC3 has to give C3.
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", c);
        text += digits;
    }
    return text;
}

// length counts draws, not bytes: one draw may add up to four bytes.
std::string randomText(Random& random, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const int kind = below(random, 10);
        if (kind < 6) {
            // From '0' (48) to 'z' (122). No branch here yields '~', so the text cannot contain
            // the end mark of a bracketed paste and close it early.
            text += static_cast<char>('0' + below(random, 75));
        } else if (kind < 7) {
            text += static_cast<char>(below(random, 32));  // a control, ESC among them
        } else if (kind < 8) {
            text += "\xC3\xA9";  // a character of two bytes
        } else if (kind < 9) {
            text += chance(random, 50)
                        ? std::string(1, static_cast<char>(0x80 + below(random, 128)))
                        : pick(random, ILL_FORMED);
        } else {
            text += ' ';
        }
    }
    return text;
}

std::string sendKey(TerminalSession& console, Random& random) {
    const NamedKey& key = pick(random, KEYS);
    // Eight values for three modifiers: 1, 2 and 3 take one each, while 0 and 4 to 7 leave the key
    // plain, five times in eight.
    const int mods = below(random, 8);
    Mod mod = Mod::None;
    if (mods == 1) mod = Mod::Shift;
    if (mods == 2) mod = Mod::Alt;
    if (mods == 3) mod = Mod::Ctrl;
    console.press(key.key, mod);
    static const char* const modNames[] = {"", "Shift-", "Alt-", "Ctrl-"};
    return std::string(modNames[mods < 4 ? mods : 0]) + key.name;
}

std::string sendLetter(TerminalSession& console, Random& random, bool alt) {
    // One time in five the draw is '!' (33) to '~' (126), which is how a letter left out of
    // HOT_LETTERS still comes up.
    const char letter =
        chance(random, 80) ? pick(random, HOT_LETTERS) : static_cast<char>('!' + below(random, 94));
    console.press(static_cast<char32_t>(letter), alt ? Mod::Alt : Mod::None);
    return std::string(alt ? "Alt-" : "") + letter;
}

// A character beyond ASCII as one key, well formed or not.
std::string sendCharacter(TerminalSession& console, Random& random) {
    static const std::array<std::string, 4> WELL_FORMED{"\xC3\xA9", "\xE2\x82\xAC",
                                                        "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"};
    const std::string bytes =
        chance(random, 50) ? pick(random, WELL_FORMED) : pick(random, ILL_FORMED);
    console.sendBytes(bytes);
    return "character " + hex(bytes);
}

std::string sendControlByte(TerminalSession& console, Random& random) {
    // 0 to 31 are sent as they are, 32 becomes DEL and 33 a second NUL, so NUL is twice as likely
    // as the others.
    const int choice = below(random, 34);
    const char byte = choice == 32 ? '\x7F' : choice == 33 ? '\0' : static_cast<char>(choice);
    // Built with a length, since a NUL read as a C string would give no byte at all.
    console.sendBytes(std::string(1, byte));
    return "byte " + hex(std::string(1, byte));
}

// SGR and X10 reports as a terminal sends them, and some as none does.
std::string sendMouse(TerminalSession& console, Random& random) {
    const int rows = console.screen().rows(), cols = console.screen().cols();
    const Pos pos{below(random, rows), below(random, cols)};
    const int kind = below(random, 4);
    // A real click needs a console that has asked for the mouse. Otherwise kind 0 falls through to
    // the SGR report below, like kind 1.
    if (kind == 0 && console.screen().mouseMode() != MouseMode::None) {
        const auto button = static_cast<MouseButton>(1 + below(random, 3));
        if (!console.mousePress(pos, button)) return "mouse refused";
        console.settle(Duration(30));
        (void)console.mouseRelease(pos, button);
        return "click " + std::to_string(pos.row) + "," + std::to_string(pos.col);
    }
    std::string report;
    if (kind <= 1) {
        const int button = pick(random, std::array<int, 8>{0, 1, 2, 3, 32, 35, 64, 65});
        // Up to 20 cells past the edge: with 80 columns, x runs from 1 to 100.
        const int x = 1 + below(random, cols + 20), y = 1 + below(random, rows + 20);
        report = "\x1b[<" + std::to_string(button) + ";" + std::to_string(x) + ";" +
                 std::to_string(y) + (chance(random, 50) ? "M" : "m");
    } else if (kind == 2) {
        report = "\x1b[M";
        for (int i = 0; i < 3; ++i) report += static_cast<char>(32 + below(random, 224));
    } else {
        // Numbers far beyond any screen, and half the time no column or no closing letter.
        report = "\x1b[<" + std::to_string(below(random, 100000)) + ";" +
                 (chance(random, 50) ? "" : std::to_string(below(random, 70000))) + ";" +
                 std::to_string(below(random, 70000)) + (chance(random, 50) ? "M" : "");
    }
    console.sendBytes(report);
    return "mouse " + hex(report);
}

std::string sendPaste(TerminalSession& console, Random& random) {
    // The inner draw settles the upper length first: 600 one time in ten, otherwise 40.
    const std::string text = randomText(random, 1 + below(random, chance(random, 10) ? 600 : 40));
    const bool bracketed = chance(random, 70);
    console.sendBytes(bracketed ? "\x1b[200~" + text + "\x1b[201~" : text);
    return std::string(bracketed ? "paste " : "typed ") + hex(text);
}

std::string sendResize(TerminalSession& console, Random& random) {
    int rows = 0, cols = 0;
    const int kind = below(random, 5);
    if (kind == 0) {
        rows = 25, cols = 80;
    } else if (kind == 1) {
        rows = 1 + below(random, 30), cols = 1 + below(random, 90);  // too small to draw in
    } else {
        // 20 to 119 rows and 60 to 299 columns, three times in five.
        rows = 20 + below(random, 100), cols = 60 + below(random, 240);
    }
    console.resize(rows, cols);
    return "resize " + std::to_string(rows) + "x" + std::to_string(cols);
}

std::string sendF6Burst(TerminalSession& console, Random& random) {
    // 2 to 21 presses with no wait between them, logged as one input.
    const int count = 2 + below(random, 20);
    for (int i = 0; i < count; ++i) console.press(Key::F6);
    return "F6 x" + std::to_string(count);
}

}  // namespace

std::string sendRandomInput(TerminalSession& console, Random& random) {
    // The limits are cumulative: a draw of 90 is past 86 and below 91, hence a paste, whose weight
    // is 5. The last four values, 96 to 99, are left for the F6 burst.
    const int kind = below(random, 100);
    if (kind < 36) return sendKey(console, random);
    if (kind < 40) return sendCharacter(console, random);
    if (kind < 55) return sendLetter(console, random, false);
    if (kind < 70) return sendLetter(console, random, true);
    if (kind < 78) return sendControlByte(console, random);
    if (kind < 86) return sendMouse(console, random);
    if (kind < 91) return sendPaste(console, random);
    if (kind < 96) return sendResize(console, random);
    return sendF6Burst(console, random);
}

}  // namespace e2e
